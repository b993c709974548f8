// The paradata of an interview as the document records it while the view
// drives it: pages shown and left, a refusal, answers given and changed, the
// journal that carries the events over a crash, and the file beside the
// upload file once the interview is saved or cancelled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/settings_keys.h"
#include "document/document.h"
#include "document/interview_journal.h"
#include "document_fixture.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/clock.h"
#include "results/paradata_json.h"
#include "results/upload_fixture.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// All expected times count from this moment: the fixture's clock starts on it, Brief subtracts it,
// and the log's file name spells it as 20261216T100000Z. It is in milliseconds, while the clock
// takes a file time, hence the conversion in the fixture.
constexpr int64_t kStart = 1797415200000;  // 2026-12-16T10:00:00Z

// One event as a short line: time in seconds from the start, kind and what
// the summary needs ("12 page_left 2 next 3").
std::string Brief(const ParadataEvent& e) {
  // The division drops parts of a second, which is enough because the clock moves in whole seconds
  // here. Fields that are zero or empty are left out of the line, so leaving the last page to save
  // reads "6 page_left 3 next", with no page to go to.
  std::string line = std::to_string((e.time - kStart) / 1000) + " " + ParadataEventName(e.kind);
  if (e.page) line += " " + std::to_string(e.page);
  if (!e.how.empty()) line += " " + Utf16ToUtf8(e.how);
  if (e.to) line += " " + std::to_string(e.to);
  if (!e.item.empty()) line += " " + Utf16ToUtf8(e.item) + (e.revised ? " revised" : "");
  if (!e.text.empty()) line += " " + Utf16ToUtf8(e.text);
  if (!e.previous.empty()) line += " was " + Utf16ToUtf8(e.previous);
  return line;
}

std::vector<std::string> Briefs(const std::vector<ParadataEvent>& events) {
  std::vector<std::string> lines;
  for (const ParadataEvent& e : events) lines.push_back(Brief(e));
  return lines;
}

// The three-page survey of the interview tests (Start, Name with a required
// input field, End) on a clock that moves a second for every step.
class InterviewParadataTest : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    ASSERT_TRUE(Create());
    std::filesystem::copy_file(std::filesystem::path(PX_TEST_DATA_DIR) / "document" / "interview.csv",
                               root_ / "interview.csv");
    // The tests open this copy and not the file in the test data, so what the document writes
    // lands under root_.
    survey_ = TextFromPath(root_ / "interview.csv");
  }

  // A failed ASSERT leaves only this helper, and the calling test goes on after it. The same holds
  // for the other helpers that assert.
  void Open(CPXViewDoc& document) { ASSERT_TRUE(document.OnOpenDocument(survey_)); }
  void Step() { clock_.Advance(1000); }
  // What the view does when it puts the name page on screen and the
  // interviewer types.
  void Type(CPXViewDoc& document, const std::u16string& name) {
    // The cast is not checked, so this may be called only while the name page is current, where
    // the first item is the input field.
    CItem* edit = document.GetCurrentPage()->GetItem(0, true);
    edit->SetShown(true);
    static_cast<CItemEdit*>(edit)->SetTextValue(name);
  }
  std::vector<std::filesystem::path> ParadataFiles() const {
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception, and several tests rely on that. The order of a directory listing is not fixed, so
    // tests that look at the first entry need exactly one file.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root_ / "dont_delete" / "paradata", ec)) {
      files.push_back(e.path());
    }
    return files;
  }
  ParadataFile ReadLog(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    ParadataFile log;
    // This has to be an EXPECT, because a fatal assertion cannot stand in a function that returns
    // a value. After a failure the caller gets whatever was read so far.
    const Status status = ReadParadataFile(in, TextFromPath(path), &log);
    EXPECT_TRUE(status.ok()) << Utf16ToUtf8(status.ToText());
    return log;
  }

  // The clock is declared before the object that puts it into use. Members are destroyed in
  // reverse order, so the clock is still alive when its use ends.
  SettableClock clock_{UnixMillisToFileTime(kStart)};
  ScopedClock use_clock_{&clock_};
  std::u16string survey_;
};

TEST_F(InterviewParadataTest, TheLogTellsTheInterviewAndLandsBesideTheUploadFileOnceSaved) {
  CPXViewDoc document;
  Open(document);
  Step();
  ASSERT_TRUE(document.Next());
  // An empty text in the required field makes Next refuse at second 2, and the document stays on
  // page 2. No answer event comes of it.
  Type(document, u"");
  Step();
  EXPECT_FALSE(document.Next());
  Type(document, u"Müller");
  Step();
  ASSERT_TRUE(document.Next());
  Step();
  ASSERT_TRUE(document.Back());
  Type(document, u"Meier");
  Step();
  ASSERT_TRUE(document.Next());
  EXPECT_THAT(ParadataFiles(), IsEmpty()) << "nothing before the interview is saved";
  Step();
  // Next returns false here although the interview is saved, because no page follows. The result
  // alone does not tell a save from a refusal.
  EXPECT_FALSE(document.Next());

  // An answer is logged when its page is left, not when it is typed: Müller is typed at second 2
  // but appears at second 3, just before page_left. The second name counts as revised because page
  // 2 had been answered before.
  const std::vector<std::string> story = {
      "0 started",
      "0 page_shown 1",
      "1 page_left 1 next 2",
      "1 page_shown 2",
      "2 refused 2 Input Required",
      "3 answer_changed 2 N22",
      "3 page_left 2 next 3",
      "3 page_shown 3",
      "4 page_left 3 back 2",
      "4 page_shown 2",
      "5 answer_changed 2 N22 revised",
      "5 page_left 2 next 3",
      "5 page_shown 3",
      "6 page_left 3 next",
      "6 saved 00A1B2_1",
  };
  EXPECT_EQ(Briefs(document.GetParadata().events()), story);
  const std::vector<std::filesystem::path> files = ParadataFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "00A1B2_1_20261216T100000Z.jsonl");
  const ParadataFile log = ReadLog(files[0]);
  EXPECT_EQ(log.header.device, u"00A1B2");
  EXPECT_EQ(log.header.company, u"C1");
  EXPECT_EQ(log.header.survey, u"S1");
  EXPECT_EQ(log.header.member, u"00A1B2_1");
  EXPECT_EQ(log.header.start, kStart);
  EXPECT_FALSE(log.header.values);
  EXPECT_EQ(Briefs(log.events), story) << "no answer's value leaves the device by default";
  EXPECT_FALSE(std::filesystem::exists(JournalPath(TextFromPath(root_))));
}

TEST_F(InterviewParadataTest, ValuesAreLoggedOnlyWhenTheSettingAsksForThem) {
  // The setting is written before the document is opened. With 2 the log holds the answers
  // themselves, with 0 nothing is logged, and without the setting the events are logged but not
  // the values.
  settings_.WriteInt(kSectionData, kKeyParadata, 2);
  CPXViewDoc document;
  Open(document);
  ASSERT_TRUE(document.Next());
  Type(document, u"Müller");
  ASSERT_TRUE(document.Next());
  ASSERT_TRUE(document.Back());
  Type(document, u"Meier");
  ASSERT_TRUE(document.Next());
  EXPECT_FALSE(document.Next());
  const ParadataFile log = ReadLog(ParadataFiles().at(0));
  EXPECT_TRUE(log.header.values);
  std::vector<std::string> answers;
  for (const ParadataEvent& e : log.events) {
    if (e.kind == ParadataEventKind::kAnswerChanged) answers.push_back(Brief(e));
  }
  // The first answer has no previous value, so "was" appears only in the second. The clock stands
  // still in this test, hence the zeros.
  EXPECT_THAT(answers, ElementsAre("0 answer_changed 2 N22 Müller", "0 answer_changed 2 N22 revised Meier was Müller"));
}

TEST_F(InterviewParadataTest, TheJournalCarriesTheEventsOverACrashAndTheResumeIsOneOfThem) {
  {
    CPXViewDoc crashed;
    Open(crashed);
    Step();
    ASSERT_TRUE(crashed.Next());
    Type(crashed, u"Müller");
    Step();
    ASSERT_TRUE(crashed.Next());
    InterviewJournal journal;
    std::u16string problem;
    ASSERT_EQ(ReadJournal(JournalPath(TextFromPath(root_)), &journal, &problem), JournalState::kRead)
        << Utf16ToUtf8(problem);
    // The journal was last written when the End page came up, and it already holds all events up
    // to then. The document goes out of scope with neither a save nor a cancel, which stands for
    // the crash.
    EXPECT_EQ(journal.paradata, crashed.GetParadata().lines());
    // The program dies here: nothing of it is told.
  }
  clock_.Advance(600000);
  CPXViewDoc resumed;
  Open(resumed);
  ASSERT_EQ(Utf16ToUtf8(resumed.GetCurrentPage()->GetName()), "End");
  Step();
  EXPECT_FALSE(resumed.Next());
  // The last event before the crash is at second 2 and the clock then moves 600 seconds, so the
  // resume is at 602. Page 3 is shown twice without having been left in between.
  EXPECT_EQ(Briefs(ReadLog(ParadataFiles().at(0)).events),
            (std::vector<std::string>{"0 started", "0 page_shown 1", "1 page_left 1 next 2", "1 page_shown 2",
                                      "2 answer_changed 2 N22", "2 page_left 2 next 3", "2 page_shown 3",
                                      "602 resumed", "602 page_shown 3", "603 page_left 3 next",
                                      "603 saved 00A1B2_1"}));
}

TEST_F(InterviewParadataTest, ACancelledInterviewIsLoggedTooAndAnUnsavedOneStaysInItsJournal) {
  CPXViewDoc document;
  Open(document);
  Step();
  ASSERT_TRUE(document.Next());
  Step();
  document.Cancel();
  std::vector<std::filesystem::path> files = ParadataFiles();
  ASSERT_EQ(files.size(), 1u);
  // A cancelled interview has no member id in its file name, and "cancelled" takes that place.
  EXPECT_EQ(files[0].filename(), "00A1B2_cancelled_20261216T100000Z.jsonl");
  EXPECT_THAT(Briefs(ReadLog(files[0]).events),
              ElementsAre("0 started", "0 page_shown 1", "1 page_left 1 next 2", "1 page_shown 2",
                          "2 page_left 2 cancel", "2 cancelled"));

  // Takes away the log of the cancelled run, so that the check below speaks for the second run
  // alone.
  std::filesystem::remove_all(root_ / "dont_delete" / "paradata");
  Open(document);
  ASSERT_TRUE(document.Next());
  Type(document, u"Müller");
  ASSERT_TRUE(document.Next());
  std::filesystem::remove_all(root_ / "dont_delete");  // the card was pulled
  // The save fails, yet Next returns false just as after a good save. The difference shows in what
  // is left behind: no paradata folder, and a journal that still holds the events.
  EXPECT_FALSE(document.Next());
  EXPECT_FALSE(std::filesystem::exists(root_ / "dont_delete" / "paradata"));
  InterviewJournal journal;
  std::u16string problem;
  ASSERT_EQ(ReadJournal(JournalPath(TextFromPath(root_)), &journal, &problem), JournalState::kRead);
  EXPECT_NE(journal.paradata.find("\"event\":\"page_shown\",\"page\":3"), std::string::npos) << journal.paradata;
}

TEST_F(InterviewParadataTest, AnInterviewSavedJustBeforeADeathStillGetsItsLogOnce) {
  CPXViewDoc document;
  Open(document);
  ASSERT_TRUE(document.Next());
  Type(document, u"Müller");
  ASSERT_TRUE(document.Next());
  const std::filesystem::path journal = JournalPath(TextFromPath(root_));
  const std::filesystem::path copy = root_ / "journal.copy";
  // The copy is taken on the End page, so it holds the answers but no saved event.
  std::filesystem::copy_file(journal, copy);
  Step();
  EXPECT_FALSE(document.Next());
  ASSERT_EQ(ParadataFiles().size(), 1u);

  // The program died after the save, before the log was written and the
  // journal removed: the next opening finds the interview saved.
  std::filesystem::remove_all(root_ / "dont_delete" / "paradata");
  // By default copy_file fails if the target exists, so this line also relies on the save having
  // removed the journal.
  std::filesystem::copy_file(copy, journal);
  Open(document);
  std::vector<std::filesystem::path> files = ParadataFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "00A1B2_1_20261216T100000Z.jsonl");
  const std::vector<std::string> events = Briefs(ReadLog(files[0]).events);
  ASSERT_FALSE(events.empty());
  // The copied journal had no such event, so opening added it before the log was written. Its time
  // is second 1, where the clock has stood since the save.
  EXPECT_EQ(events.back(), "1 saved 00A1B2_1");

  // Died after the log was written: no second one.
  std::filesystem::copy_file(copy, journal, std::filesystem::copy_options::overwrite_existing);
  Open(document);
  EXPECT_EQ(ParadataFiles().size(), 1u);
}

TEST_F(InterviewParadataTest, SwitchedOffNothingIsLoggedOrWritten) {
  settings_.WriteInt(kSectionData, kKeyParadata, 0);
  CPXViewDoc document;
  Open(document);
  ASSERT_TRUE(document.Next());
  Type(document, u"Müller");
  ASSERT_TRUE(document.Next());
  EXPECT_FALSE(document.Next());
  // Besides the missing file, the document keeps no events in memory either, and it gives no
  // message about it.
  EXPECT_THAT(document.GetParadata().events(), IsEmpty());
  EXPECT_THAT(ParadataFiles(), IsEmpty());
  EXPECT_THAT(messages_.lines(), IsEmpty());
}

}  // namespace
}  // namespace px
