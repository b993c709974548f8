// The journal file's form: what is written reads back the same, and a file
// that is cut off or altered is never taken for a complete journal.
#include "document/interview_journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/survey_fingerprint.h"
#include "document_fixture.h"
#include "results/upload_fixture.h"

namespace px {
namespace {

using ::testing::HasSubstr;

InterviewJournal Sample() {
  InterviewJournal j;
  // The tab matters: fields in the file are separated by tabs, so this path only reads back whole
  // if the tab inside it is escaped.
  j.survey_path = u"/data/Bäckerei\tx.PX";
  j.survey_fingerprint = u"120:00ff";
  j.company_id = u"C1";
  j.survey_id = u"S1";
  j.member_id = u"00A1B2_3";
  j.start_time = 129272496000000000;
  j.block_order = {2, 0, 1};
  j.history = {0, 3, 4};
  // Key 4 with the order 2, 0, 1 becomes "rows", 4, 2, 0, 1 on one tab-separated line.
  j.row_orders = {{4, {2, 0, 1}}};
  // The first text holds a backslash followed by the letter n and, right after it, a real line
  // break. The two must stay distinct when read back, and neither the break nor the tab may split
  // the answer's line.
  j.answers = {{4, 1, false, u"N22", false, true, u"Müller\\n\r\nzweite Zeile\t!"},
               {3, 0, false, u"N31", true, true, u""},
               {3, 0, true, u"N31e", false, false, u"other"}};
  return j;
}

// Compares field by field, so a field added to the journal is only covered once it has its own
// line here. The paradata is empty in the sample and is compared in its own test below.
TEST(InterviewJournalText, ReadsBackWhatWasWritten) {
  const InterviewJournal written = Sample();
  InterviewJournal read;
  std::string problem;
  ASSERT_TRUE(ParseJournal(JournalText(written), &read, &problem)) << problem;
  EXPECT_EQ(read.survey_path, written.survey_path);
  EXPECT_EQ(read.survey_fingerprint, written.survey_fingerprint);
  EXPECT_EQ(read.company_id, written.company_id);
  EXPECT_EQ(read.survey_id, written.survey_id);
  EXPECT_EQ(read.member_id, written.member_id);
  EXPECT_EQ(read.start_time, written.start_time);
  EXPECT_EQ(read.block_order, written.block_order);
  EXPECT_EQ(read.history, written.history);
  EXPECT_EQ(read.row_orders, written.row_orders);
  EXPECT_EQ(read.answers, written.answers);
}

TEST(InterviewJournalText, EveryCutOffFileIsRefused) {
  const std::string text = JournalText(Sample());
  // Runs from the empty file up to the text that lacks only its last byte, so even a missing final
  // line break must be refused.
  for (size_t length = 0; length < text.size(); ++length) {
    InterviewJournal read;
    std::string problem;
    EXPECT_FALSE(ParseJournal(text.substr(0, length), &read, &problem)) << "cut at " << length;
  }
}

TEST(InterviewJournalText, AlteredLinesAreRefusedNamingTheLine) {
  const std::string text = JournalText(Sample());
  struct Case {
    std::string from, to, line;
  } cases[] = {
      {"PXView interview journal 1", "PXView interview journal 2", "line 1:"},
      {"start\t", "start\tx", "line 6:"},
      {"history\t0\t3\t4", "history", "line 8:"},
      {"blocks\t2", "blocks\t-2", "line 7:"},
      {"rows\t4\t2", "rows\t4\t-2", "line 9:"},
      {"rows\t4\t2\t0\t1", "rows\t4", "line 9:"},
      {"rows\t4", "rows\tx", "line 9:"},
      {"answer\t4\t1\t0", "answer\t4\t1\t2", "line 10:"},
      {"N31e", "N31e\\", "line 12:"},
      {"end\t3", "end\t2", "line 13:"},
      {"end\t3\n", "end\t3\nanswer\n", "line 13:"},
  };
  // Replaced changes only the first match and returns the text as it was if there is none. A
  // pattern that no longer occurs therefore leaves a valid journal, and the refusal expected here
  // fails.
  for (const Case& c : cases) {
    InterviewJournal read;
    std::string problem;
    EXPECT_FALSE(ParseJournal(Replaced(text, c.from, c.to), &read, &problem)) << c.to;
    EXPECT_THAT(problem, HasSubstr(c.line)) << c.to;
  }
}

TEST(InterviewJournalText, TheParadataLogTravelsWithItAndADamagedEventIsRefused) {
  InterviewJournal written = Sample();
  // One JSON object per line. The name holds a backslash and a t, not a real tab, and must come
  // back in just that form.
  written.paradata =
      "{\"t\":1,\"event\":\"started\"}\n{\"t\":2,\"event\":\"page_shown\",\"page\":1,\"name\":\"a\\tb\"}\n";
  const std::string text = JournalText(written);
  InterviewJournal read;
  std::string problem;
  ASSERT_TRUE(ParseJournal(text, &read, &problem)) << problem;
  EXPECT_EQ(read.paradata, written.paradata);
  EXPECT_EQ(read.answers, written.answers);
  struct Case {
    std::string from, to, problem;
  } cases[] = {
      {"\"event\":\"started\"", "\"event\":\"start", "line 11: a paradata event: unterminated string"},
      {"paradata\t2", "paradata\t2\t", "line 10: expected the paradata once"},
      {"paradata\t2", "paradata\t9", "line 13: a paradata event"},
      {"paradata\t2", "paradata\tx", "line 10:"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseJournal(Replaced(text, c.from, c.to), &read, &problem)) << c.to;
    EXPECT_THAT(problem, HasSubstr(c.problem)) << c.to;
  }
  for (size_t length = 0; length < text.size(); ++length) {
    EXPECT_FALSE(ParseJournal(text.substr(0, length), &read, &problem)) << "cut at " << length;
  }
}

class JournalFiles : public UploadTest {};

TEST_F(JournalFiles, PutAsideNeverReplacesAnEarlierJournal) {
  const std::u16string root = Utf8ToUtf16(root_.string() + "/");
  std::filesystem::create_directories(root_ / "PX_WORK");
  const std::filesystem::path discarded = DiscardedFolder(root);
  for (int i = 0; i < 2; ++i) {
    InterviewJournal j = Sample();
    j.member_id = Utf8ToUtf16("member " + std::to_string(i));
    // Written anew in each round, because putting a journal aside takes it away from this path.
    // The member id tells afterwards which round a file came from.
    ASSERT_TRUE(WriteJournal(JournalPath(root), j));
    EXPECT_FALSE(PutJournalAside(JournalPath(root), discarded).empty());
  }
  EXPECT_FALSE(std::filesystem::exists(JournalPath(root)));
  EXPECT_EQ(FolderNames(discarded), (std::set<std::string>{"interview.journal", "interview_2.journal"}));
  EXPECT_THAT(ReadFileBytes(discarded / "interview.journal"), HasSubstr("member 0"));
  EXPECT_THAT(ReadFileBytes(discarded / "interview_2.journal"), HasSubstr("member 1"));
}

TEST_F(JournalFiles, TruncatedFileReadsAsDamagedNamingFileAndLine) {
  const std::u16string root = Utf8ToUtf16(root_.string() + "/");
  std::filesystem::create_directories(root_ / "PX_WORK");
  InterviewJournal j;
  std::u16string problem;
  EXPECT_EQ(ReadJournal(JournalPath(root), &j, &problem), JournalState::kNone);
  const std::string text = JournalText(Sample());
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // before it is read.
  std::ofstream(JournalPath(root), std::ios::binary) << text.substr(0, text.size() / 2);
  EXPECT_EQ(ReadJournal(JournalPath(root), &j, &problem), JournalState::kDamaged);
  EXPECT_THAT(Utf16ToUtf8(problem), HasSubstr("interview.journal, line "));
}

TEST_F(JournalFiles, AFileLargerThanAnyJournalIsDamagedAndNotRead) {
  const std::u16string root = Utf8ToUtf16(root_.string() + "/");
  std::filesystem::create_directories(root_ / "PX_WORK");
  // Tries one byte above the bound and then 64 MB. The file starts with a complete journal and is
  // only lengthened, so its size is what the message must name.
  for (uintmax_t size : {uintmax_t{kJournalMaxBytes} + 1, uintmax_t{64} << 20}) {
    std::ofstream(JournalPath(root), std::ios::binary | std::ios::trunc) << JournalText(Sample());
    std::filesystem::resize_file(JournalPath(root), size);  // sparse: no disk is filled
    InterviewJournal j;
    std::u16string problem;
    EXPECT_EQ(ReadJournal(JournalPath(root), &j, &problem), JournalState::kDamaged) << size;
    EXPECT_THAT(Utf16ToUtf8(problem), HasSubstr("interview.journal, it is larger than 16 MB")) << size;
  }
  // Right at the bound a file is read (and this one is cut off).
  std::filesystem::resize_file(JournalPath(root), kJournalMaxBytes);
  InterviewJournal j;
  std::u16string problem;
  EXPECT_EQ(ReadJournal(JournalPath(root), &j, &problem), JournalState::kDamaged);
  // A line number in the problem shows that the content was parsed; the refusal for size names
  // none.
  EXPECT_THAT(Utf16ToUtf8(problem), HasSubstr("line "));
}

TEST_F(JournalFiles, FingerprintFollowsTheBytes) {
  const std::filesystem::path file = root_ / "survey.PX";
  std::ofstream(file, std::ios::binary) << "<Parlomind/>";
  const std::u16string before = SurveyFingerprint(file);
  // One more byte than before. Writing the first content back must then restore the first
  // fingerprint, so it cannot depend on when the file was written.
  std::ofstream(file, std::ios::binary) << "<Parlomind/ >";
  EXPECT_NE(SurveyFingerprint(file), before);
  std::ofstream(file, std::ios::binary) << "<Parlomind/>";
  EXPECT_EQ(SurveyFingerprint(file), before);
  EXPECT_EQ(SurveyFingerprint(root_ / "missing.PX"), u"");
}

}  // namespace
}  // namespace px
