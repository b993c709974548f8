// An interview that survives a crash: the document keeps its journal on every
// page change, and a later open of the survey offers to continue it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/interview_journal.h"
#include "document/interview_resume.h"
#include "document/interview_state.h"
#include "document/survey_fingerprint.h"
#include "device/settings_keys.h"
#include "document_fixture.h"
#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/clock.h"
#include "presentation/page_row_order.h"
#include "presentation/row_order.h"
#include "results/upload_fixture.h"
#include "survey/umfrage.h"
#include "presentation/ui_text.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The three-page survey (Start, Name with a required field, End) in a work
// root; each "program start" is a new document.
class InterviewJournalRun : public UploadTest {
 protected:
  // Each test gets its own copy of interview.csv, so a test may change the survey file. The clock
  // is set before SetClock installs it, so the first time a document reads is noon plus whatever
  // the test has advanced.
  void SetUp() override {
    UploadTest::SetUp();
    ASSERT_TRUE(Create());
    std::filesystem::copy_file(std::filesystem::path(PX_TEST_DATA_DIR) / "document" / "interview.csv",
                               survey_path());
    clock_.Set(kAug24Noon);
    SetClock(&clock_);
  }
  // The document goes first, while the clock and the upload folder it was opened with are still in
  // place.
  void TearDown() override {
    document_.reset();
    SetClock(nullptr);
    UploadTest::TearDown();
  }

 public:
  // The paths, the helpers and ReadBack are public because the case tables below reach them
  // through an InterviewJournalRun pointer. A test body belongs to a class derived from the
  // fixture, and C++ lets that class use protected members only through its own type.
  std::filesystem::path survey_path() const { return root_ / "interview.csv"; }
  std::filesystem::path journal() const { return root_ / "PX_WORK" / "interview.journal"; }
  std::filesystem::path discarded() const { return root_ / "PX_WORK" / "discarded"; }

  // A new program start opening the survey (or `survey`); `answer` answers its
  // question (without one the box's first button, Yes).
  void Start(std::optional<MessageResult> answer = std::nullopt, const std::filesystem::path& survey = {}) {
    // Queued before the open, because OnOpenDocument itself asks whether to continue.
    if (answer) messages_.QueueAnswer(*answer);
    // The old document is dropped without Cancel, so its journal stays on disk as it would after a
    // kill. Tests that want a clean start call Cancel first.
    document_ = std::make_unique<CPXViewDoc>();
    document_->SetInterviewEndedHandler([this](bool saved, const std::u16string& id) {
      if (saved) saved_.push_back(Utf16ToUtf8(id));
    });
    // One second passes before the open, so a run that starts afresh has another start time than
    // the one before it.
    clock_.Advance(1000);
    ASSERT_TRUE(document_->OnOpenDocument(TextFromPath(survey.empty() ? survey_path() : survey)));
  }
  std::string CurrentName() const {
    return document_->GetCurrentPage() ? Utf16ToUtf8(document_->GetCurrentPage()->GetName()) : "(none)";
  }
  // The cast holds only on a page whose first raw item is an input field, as on Name. A page must
  // be on screen, since the pointer isn't checked.
  CItemEdit* NameField() { return static_cast<CItemEdit*>(document_->GetCurrentPage()->GetItem(0, true)); }
  // Start -> Name (answered) -> End.
  void AnswerUpToTheEnd(const std::u16string& name) {
    // The ASSERTs here leave only this helper when they fail; the calling test runs on, so its own
    // checks must cope with a run that stopped earlier.
    clock_.Advance(1000);
    ASSERT_TRUE(document_->Next());
    // No view lays out the page here, so the field is marked as shown by hand; Next checks only
    // shown items.
    NameField()->SetShown(true);
    NameField()->SetTextValue(name);
    clock_.Advance(1000);
    ASSERT_TRUE(document_->Next());
    ASSERT_EQ(CurrentName(), "End");
  }
  // The journal the previous version wrote of the demo interview (see
  // below), put in place for the survey file `survey`; its text.
  std::string PlacePreviousVersionJournal(const std::filesystem::path& survey) {
    // The stored journal names the path it was written for. With that path left in, the open would
    // take it for a journal of another survey and put it aside.
    const std::string text = Replaced(ReadFileBytes(PreviousVersionData() / "journal_v1.journal"),
                                      "survey\t/tmp/jfix/demo.csv\n", "survey\t" + survey.string() + "\n");
    // No run has to have written a journal yet, so the folder may be missing; an existing one is
    // left as it is.
    std::filesystem::create_directories(journal().parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // document reads it.
    std::ofstream(journal(), std::ios::binary | std::ios::trunc) << text;
    return text;
  }
  static std::filesystem::path PreviousVersionData() { return std::filesystem::path(PX_TEST_DATA_DIR) / "document"; }
  // EXPECT, because ASSERT can't be used in a function that returns a value. After a failed read
  // the caller still gets a journal, possibly empty, so check the sizes before indexing.
  InterviewJournal ReadBack() {
    InterviewJournal j;
    std::u16string problem;
    EXPECT_EQ(ReadJournal(journal(), &j, &problem), JournalState::kRead) << Utf16ToUtf8(problem);
    return j;
  }

 protected:
  // Matches the English caption at the start of a line (rfind from position 0 tests the prefix
  // only). Surveys with German texts show another caption, so their tests read messages_.lines()
  // directly.
  std::vector<std::string> QuestionLines() {
    std::vector<std::string> lines;
    for (const std::string& line : messages_.lines()) {
      if (line.rfind("[Interrupted interview]", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  SettableClock clock_{0};
  std::unique_ptr<CPXViewDoc> document_;
  // Ids of the interviews that ended with a successful save. The list lasts across calls of Start,
  // so an interview saved twice would show up as a second entry.
  std::vector<std::string> saved_;
};

TEST_F(InterviewJournalRun, EveryPageChangeRewritesTheJournalAndTheSaveRemovesIt) {
  Start();
  InterviewJournal j = ReadBack();
  EXPECT_EQ(j.history, (std::vector<int>{0}));
  EXPECT_EQ(j.member_id, u"00A1B2_1");
  // Advance counts milliseconds, the start time 10,000 units for each of them: the 1000 ms that
  // Start lets pass make 10,000,000 units after noon.
  EXPECT_EQ(j.start_time, kAug24Noon + 1000 * 10000);
  EXPECT_EQ(j.survey_path, TextFromPath(survey_path()));
  AnswerUpToTheEnd(u"Müller");
  j = ReadBack();
  EXPECT_EQ(j.history, (std::vector<int>{0, 1, 2}));
  // Of the three pages only Name has an answer item, so one answer is the whole content.
  ASSERT_EQ(j.answers.size(), 1u);
  EXPECT_EQ(j.answers[0].node_id, u"N22");
  EXPECT_EQ(j.answers[0].text, u"Müller");
  ASSERT_TRUE(document_->Back());
  // Going back shortens the history from 0, 1, 2 to 0, 1 in the file too: the journal holds the
  // present state, not a log of the steps.
  EXPECT_EQ(ReadBack().history, (std::vector<int>{0, 1}));
  ASSERT_TRUE(document_->Next());
  // False here means that no page follows, not that something failed; the saved id in the next
  // check tells the difference.
  EXPECT_FALSE(document_->Next());
  EXPECT_THAT(saved_, ElementsAre("00A1B2_1"));
  EXPECT_FALSE(std::filesystem::exists(journal()));
  EXPECT_THAT(messages_.lines(), IsEmpty());
}

// Giving up an interview is deliberate, unlike dropping the document as Start does, so nothing may
// be left for the next open to offer.
TEST_F(InterviewJournalRun, CancelRemovesTheJournal) {
  Start();
  AnswerUpToTheEnd(u"Müller");
  document_->Cancel();
  EXPECT_FALSE(std::filesystem::exists(journal()));
}

TEST_F(InterviewJournalRun, YesContinuesOnThePageWithAnswersHistoryAndStartTime) {
  Start();
  // The start of the first run. By the second open the clock stands at noon plus 4 seconds (1 for
  // each Start, 2 for the two pages), so a start time taken anew would differ from this one by 3
  // seconds.
  const int64_t start = kAug24Noon + 1000 * 10000;
  AnswerUpToTheEnd(u"Müller");
  Start(MessageResult::kYes);  // the program was killed and starts again
  EXPECT_THAT(messages_.lines(), ElementsAre("[Interrupted interview] Continue the interrupted interview?"));
  EXPECT_EQ(CurrentName(), "End");
  CUmfrage& survey = *document_->GetSurvey();
  EXPECT_EQ(survey.history(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(survey.GetStartTime(), start);
  ASSERT_TRUE(document_->Back());
  EXPECT_EQ(NameField()->GetTextValue(), u"Müller");
  ASSERT_TRUE(document_->Next());
  EXPECT_FALSE(document_->Next());
  EXPECT_THAT(saved_, ElementsAre("00A1B2_1"));
  // The upload writes characters beyond ASCII as numeric references: ü is U+00FC, decimal 252.
  EXPECT_THAT(upload_bytes(), HasSubstr("M&#252;ller"));
  EXPECT_THAT(upload_bytes(), HasSubstr("\r\n" + Utf16ToUtf8(AufrufzeitText(start)) + "\r\n"));
  EXPECT_FALSE(std::filesystem::exists(journal()));
}

TEST_F(InterviewJournalRun, NoPutsTheJournalAsideAndStartsAfresh) {
  Start();
  AnswerUpToTheEnd(u"Müller");
  // Read before the second start, which replaces the journal with that of its own run.
  const std::string kept = ReadFileBytes(journal());
  Start(MessageResult::kNo);
  EXPECT_EQ(CurrentName(), "Start");
  EXPECT_EQ(ReadFileBytes(discarded() / "interview.journal"), kept);
  EXPECT_EQ(ReadBack().history, (std::vector<int>{0}));  // the new run's own journal
  EXPECT_THAT(saved_, IsEmpty());
}

TEST_F(InterviewJournalRun, JournalOfAChangedOrDamagedOrForeignSurveyIsPutAsideWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void(InterviewJournalRun*)> spoil;
    const char* message;
  } cases[] = {
      {"changed survey",
       [](InterviewJournalRun* t) { std::ofstream(t->survey_path(), std::ios::app) << "C1;S1;N4;L0;More;;4;1;;;3;1;;\n"; },
       "no longer fits this survey (the survey file "},
      {"truncated journal",
       [](InterviewJournalRun* t) {
         std::filesystem::resize_file(t->journal(), std::filesystem::file_size(t->journal()) - 4);
       },
       "cannot be read ("},
      {"other survey",
       [](InterviewJournalRun* t) {
         // Takes a valid journal and changes just the path, so the survey file and its fingerprint
         // still match and the path alone is the reason for the refusal.
         InterviewJournal j = t->ReadBack();
         j.survey_path = u"/elsewhere/other.PX";
         ASSERT_TRUE(WriteJournal(t->journal(), j));
       },
       "no longer fits this survey (it belongs to the survey /elsewhere/other.PX)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file put aside by the case before, so that the check below finds this case's file
    // under the plain name.
    std::filesystem::remove_all(discarded());
    // The row added by the first case stays in the survey file for the later ones. That does no
    // harm, as every case starts a run of its own here and its journal is written for the file as
    // it now is.
    Start();
    AnswerUpToTheEnd(u"Müller");
    c.spoil(this);
    messages_.Clear();
    Start();
    EXPECT_EQ(CurrentName(), "Start");
    // One line, the message: such a journal is refused before the question is asked. A journal
    // whose misfit shows only on restoring gives two lines, as in the next test.
    ASSERT_EQ(QuestionLines().size(), 1u);
    EXPECT_THAT(QuestionLines()[0], HasSubstr(c.message));
    EXPECT_THAT(QuestionLines()[0], HasSubstr("discarded/interview.journal."));
    EXPECT_TRUE(std::filesystem::exists(discarded() / "interview.journal"));
    // Removes the journal of the run just started, so the next case begins without an interrupted
    // interview.
    document_->Cancel();
  }
}

// Journals that read completely but do not fit the survey: each is put aside
// with a message naming what does not fit, and a new run starts.
TEST_F(InterviewJournalRun, AJournalThatDoesNotFitTheSurveyIsPutAsideAndANewRunStarts) {
  struct Case {
    const char* name;
    // Edits of the journal's tab-separated text. In "answer 1 0 0 0 1 N22" the first number is the
    // page and the second the place on it: 0 in the first looks for N22 on Start, 5 in the second
    // looks beyond the items of Name. The minus sign after "start" makes the start time negative.
    std::string from, to;
    const char* why;
  } cases[] = {
      {"blocks in a survey without any", "blocks\n", "blocks\t99999\t0\t1\n", "random blocks"},
      {"a page twice in the history", "history\t0\t1\t2\n", "history\t0\t1\t1\n", "names a page twice"},
      {"a page beyond the survey", "history\t0\t1\t2\n", "history\t0\t1\t99999\n", "does not have"},
      {"no start time", "start\t", "start\t-", "start time"},
      {"a selected input field", "answer\t1\t0\t0\t0\t1\tN22", "answer\t1\t0\t0\t1\t1\tN22",
       "not one that field takes"},
      {"an answer where the page has none", "answer\t1\t0\t0", "answer\t1\t5\t0", "no answer N22"},
      {"an answer on another page", "answer\t1\t0\t0", "answer\t0\t0\t0", "no answer N22"},
      {"a row order on a page without random rows", "answer\t", "rows\t2\t0\t1\nanswer\t", "row order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(discarded());
    Start();
    AnswerUpToTheEnd(u"Müller");
    const std::string spoilt = Replaced(ReadFileBytes(journal()), c.from, c.to);
    // Guards the table: if the journal's format changed and `from` no longer occurred, the journal
    // would stay valid and the case would test nothing.
    ASSERT_NE(spoilt, ReadFileBytes(journal()));
    std::ofstream(journal(), std::ios::binary | std::ios::trunc) << spoilt;
    messages_.Clear();
    Start(MessageResult::kYes);
    EXPECT_EQ(CurrentName(), "Start");
    EXPECT_EQ(document_->GetSurvey()->history(), (std::vector<int>{0}));
    // First the question, answered Yes, since file and fingerprint match; then the message, once
    // putting the state back has failed.
    ASSERT_EQ(QuestionLines().size(), 2u);
    EXPECT_THAT(QuestionLines()[1], HasSubstr("no longer fits this survey"));
    EXPECT_THAT(QuestionLines()[1], HasSubstr(c.why));
    // Byte for byte the refused journal, not the one the new run has written in the meantime.
    EXPECT_EQ(ReadFileBytes(discarded() / "interview.journal"), spoilt);
    document_->Cancel();
  }
}

// A journal the previous version wrote, naming every answer item of the
// survey: the demo interview on page 6 after five answered pages and a step
// back from page 7. After an update it continues exactly as it was.
TEST_F(InterviewJournalRun, AJournalOfThePreviousVersionContinuesWithEveryAnswerAsItWas) {
  const std::filesystem::path survey = root_ / "demo.csv";
  std::filesystem::copy_file(PreviousVersionData() / "journal_v1.csv", survey);
  const std::string fixture = PlacePreviousVersionJournal(survey);
  InterviewJournal earlier;
  std::string unread;
  // Parsed from the text and not from the file, because the open below rewrites the journal on
  // disk.
  ASSERT_TRUE(ParseJournal(fixture, &earlier, &unread)) << unread;
  ASSERT_EQ(earlier.survey_path, TextFromPath(survey));

  Start(MessageResult::kYes, survey);
  EXPECT_THAT(messages_.lines(), ElementsAre("[Unterbrochenes Interview] Unterbrochenes Interview fortsetzen?"));
  EXPECT_EQ(CurrentName(), "Anregungen");
  CUmfrage& run = *document_->GetSurvey();
  EXPECT_EQ(run.history(), earlier.history);
  EXPECT_EQ(run.GetStartTime(), earlier.start_time);
  std::set<int> every_page;
  for (int p = 0; p < run.GetPageCount(); ++p) every_page.insert(p);
  // Compared over every page, since the earlier journal names the answers of all of them; the
  // pages the run itself keeps would be fewer.
  EXPECT_EQ(InterviewStateOf(run, every_page).answers, earlier.answers);
  // The journal now names the pages of the history, the ones with answers
  // among them, and no page the interview left as the survey loads it.
  const InterviewJournal now = ReadBack();
  std::set<int> pages;
  for (const JournalAnswer& answer : now.answers) pages.insert(answer.page);
  EXPECT_EQ(pages, (std::set<int>{2, 3, 4, 5}));
  // Continuing may add to the paradata but must leave what was recorded before the break unchanged
  // at its beginning.
  EXPECT_EQ(now.paradata.substr(0, earlier.paradata.size()), earlier.paradata);
}

// That journal after its survey file changed, in one byte or in its size:
// the interview no longer fits, the journal is put aside and a new run starts.
TEST_F(InterviewJournalRun, AJournalOfThePreviousVersionIsPutAsideWhenItsSurveyFileChanged) {
  const std::string demo = ReadFileBytes(PreviousVersionData() / "journal_v1.csv");
  const std::string one_byte = Replaced(demo, ";Willkommen;", ";Willkommem;");
  // Equal size makes sure that the first case can be noticed by the content alone; the second adds
  // two bytes and leaves the old content as it was.
  ASSERT_EQ(one_byte.size(), demo.size());
  for (const std::string& changed : {one_byte, demo + "\r\n"}) {
    SCOPED_TRACE(changed.size());
    const std::filesystem::path survey = root_ / "demo.csv";
    std::ofstream(survey, std::ios::binary | std::ios::trunc) << changed;
    // The journal keeps the fingerprint of the unchanged demo file, while `survey` now holds the
    // changed one. Only the path is adapted, so the path can't be what is refused.
    const std::string fixture = PlacePreviousVersionJournal(survey);
    std::filesystem::remove_all(discarded());
    messages_.Clear();
    Start(MessageResult::kYes, survey);
    ASSERT_EQ(messages_.lines().size(), 1u);
    EXPECT_THAT(messages_.lines()[0], HasSubstr("(the survey file " + survey.string() + " has changed)"));
    EXPECT_EQ(ReadFileBytes(discarded() / "interview.journal"), fixture);
    EXPECT_EQ(document_->GetSurvey()->history(), (std::vector<int>{0}));
    document_->Cancel();
  }
}

// The same interview (two answered pages, then the third on screen) in
// surveys of 100 and 10,000 rows, the rest of them unanswered questions: the
// journals differ in nothing but the survey file's fingerprint.
TEST_F(InterviewJournalRun, TheJournalOfAnInterviewDoesNotGrowWithTheSurvey) {
  auto write_survey = [this](int rows) {
    std::ofstream out(root_ / "sized.csv", std::ios::binary | std::ios::trunc);
    out << "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;P;MIN;MAX;NEXTQ;"
           "PAGE;DECISION;INPUT_ROWS;INPUT_COLS\r\nC1;S1;L9;HEAD;Sized;;;;;;;;;;;\r\n"
           "C1;S1;N1;L0;Pick;;1;1;2;;;;2;5;;\r\nC1;S1;N11;N1;Eins;T;;;;;;;;;;\r\nC1;S1;N12;N1;a;O;1;;;;;;;;;\r\n"
           "C1;S1;N13;N1;b;O;2;;;;;;;;;\r\nC1;S1;N2;L0;Your name?;;2;1;;;;;0;2;;\r\n"
           "C1;S1;N21;N2;Zwei;T;;;;;;;;;;\r\nC1;S1;N22;N2;;A;1;;;1;;;;;1;40\r\n";
    // Then questions of a naming text and two options, four rows each.
    int pages = 2;
    // Nine lines are already written, the header among them, and each question adds four. For 100
    // rows that makes 22 questions, 24 pages and 97 lines; for 10,000 it makes 2497 questions,
    // 2499 pages and 9997 lines.
    for (int written = 9; written + 4 <= rows; written += 4) {
      const int page = ++pages;
      // Page 3 becomes N1003 with the children N10030 to N10032. Up to page 2499 the question ids
      // keep four digits and their children five, so no id occurs twice or meets the short ones
      // above.
      const std::string node = "N" + std::to_string(1000 + page);
      out << "C1;S1;" << node << ";L0;Question " << page << ";;" << page << ";1;2;;;;2;5;;\r\nC1;S1;" << node
          << "0;" << node << ";T" << page << ";T;;;;;;;;;;\r\n";
      for (int o = 1; o <= 2; ++o) out << "C1;S1;" << node << o << ";" << node << ";o;O;" << o << ";;;;;;;;;\r\n";
    }
    return pages;
  };
  std::vector<std::string> journals;
  for (int rows : {100, 10000}) {
    SCOPED_TRACE(rows);
    const int pages = write_survey(rows);
    Start(std::nullopt, root_ / "sized.csv");
    ASSERT_EQ(document_->GetPageCount(), pages);
    // Position 1 is option b: the T row gives the page its name and doesn't count as an item, just
    // as the input field of the next page is at position 0.
    static_cast<CItemChoice*>(document_->GetCurrentPage()->GetItem(1, true))->SetSelected(true);
    clock_.Advance(1000);
    ASSERT_TRUE(document_->Next());
    NameField()->SetShown(true);
    NameField()->SetTextValue(u"Anna");
    clock_.Advance(1000);
    ASSERT_TRUE(document_->Next());
    ASSERT_EQ(CurrentName(), "T3");
    InterviewJournal j = ReadBack();
    EXPECT_EQ(j.answers.size(), 5u);  // a, b, the name and the two options on screen
    // The two files differ, so their fingerprints must as well; everything else is compared as
    // text.
    j.survey_fingerprint.clear();
    journals.push_back(JournalText(j));
    document_->Cancel();
    // Back to noon, so that the second pass runs through the same times and the journals can be
    // equal in their time stamps too.
    clock_.Set(kAug24Noon);
  }
  EXPECT_EQ(journals[0], journals[1]);
}

TEST_F(InterviewJournalRun, AJournalLargerThanAnyInterviewIsPutAsideUnread) {
  Start();
  AnswerUpToTheEnd(u"Müller");
  std::filesystem::resize_file(journal(), kJournalMaxBytes + 1);  // sparse: no disk is filled
  messages_.Clear();
  Start();
  EXPECT_EQ(CurrentName(), "Start");
  // Only the message, no question: the size is refused before the content is looked at.
  ASSERT_EQ(QuestionLines().size(), 1u);
  EXPECT_THAT(QuestionLines()[0], HasSubstr("it is larger than 16 MB"));
  EXPECT_EQ(std::filesystem::file_size(discarded() / "interview.journal"), kJournalMaxBytes + 1);
}

TEST_F(InterviewJournalRun, AnswersOnScreenReachTheJournalWhileTheRunIsOnAndNeverAfter) {
  Start();
  clock_.Advance(1000);
  ASSERT_TRUE(document_->Next());
  NameField()->SetTextValue(u"Mül");  // typed, not yet confirmed with Next
  // Writes the journal without a page change. Up to here it held the state from entering the page,
  // without the typed text.
  document_->KeepAnswersOnScreen();
  ASSERT_EQ(ReadBack().answers.size(), 1u);
  EXPECT_EQ(ReadBack().answers[0].text, u"Mül");

  Start(MessageResult::kYes);  // killed while typing
  EXPECT_EQ(CurrentName(), "Name");
  EXPECT_EQ(NameField()->GetTextValue(), u"Mül");

  document_->Cancel();
  document_->KeepAnswersOnScreen();  // a late write after the run was given up
  // A journal written after Cancel would make the next start offer an interview that was given up
  // on purpose.
  EXPECT_FALSE(std::filesystem::exists(journal()));
}

// The survey of blocks.csv: Start lists the blocks A (a question whose four
// options come in random order), B and C before End.
class RandomOrderJournalRun : public InterviewJournalRun {
 protected:
  void SetUp() override {
    InterviewJournalRun::SetUp();
    for (const char* name : {"blocks.csv", "blocks.pxl"}) {
      std::filesystem::copy_file(std::filesystem::path(PX_TEST_DATA_DIR) / "document" / name, root_ / name);
    }
    // A fixed seed makes whatever is drawn with std::rand repeatable from run to run with the same
    // library.
    std::srand(7);
  }
  // A start of the program on the survey (converted into blocks.PX by the first).
  void Open(std::optional<MessageResult> answer = std::nullopt) {
    if (answer) messages_.QueueAnswer(*answer);
    // Unlike Start, this neither moves the clock nor sets the handler for ended interviews, so
    // saved_ stays empty in these tests.
    document_ = std::make_unique<CPXViewDoc>();
    const bool converted = std::filesystem::exists(root_ / "blocks.PX");
    ASSERT_TRUE(document_->OnOpenDocument(TextFromPath(root_ / (converted ? "blocks.PX" : "blocks.csv"))))
        << ::testing::PrintToString(messages_.lines());
  }
  std::vector<std::string> PageNames() {
    std::vector<std::string> names;
    for (int i = 0; i < document_->GetPageCount(); ++i) {
      names.push_back(Utf16ToUtf8(document_->GetSurvey()->GetPage(i)->GetName()));
    }
    return names;
  }
  // What the view does when it lays out the page on screen.
  std::vector<int> LayOut() {
    CItemPage* page = document_->GetCurrentPage();
    // The draw is passed as a function, so that an order the page got back from the journal can be
    // used in its place.
    std::vector<int> order = PageRowOrder(*page, [page] { return RandomQuestionOrder(page->GetChildCount(), 0); });
    // The order is drawn after the page change has written the journal. Without this second write,
    // a kill on the page would lose it.
    document_->KeepAnswersOnScreen();
    return order;
  }
  void NextTo(const std::string& name) {
    // Five steps are enough for any order of the blocks: from Start, the last page End is four
    // away. A target that isn't reached fails in the check after the loop.
    for (int i = 0; i < 5 && CurrentName() != name; ++i) {
      clock_.Advance(1000);
      ASSERT_TRUE(document_->Next());
    }
    ASSERT_EQ(CurrentName(), name);
  }
};

// A project file's fingerprint comes from the reading that loads it; it is
// the whole file's all the same, and a change of one byte puts the journal aside.
TEST_F(RandomOrderJournalRun, AProjectFileIsFingerprintedByTheReadingThatLoadsIt) {
  Open();  // converts
  document_->Cancel();
  const std::filesystem::path project = root_ / "blocks.PX";
  // A space and a line break after the root, in the file's UTF-16.
  std::ofstream(project, std::ios::binary | std::ios::app) << std::string(" \0\n\0", 4);
  Open();
  EXPECT_EQ(ReadBack().survey_fingerprint, SurveyFingerprint(project));
  NextTo("A");
  std::string changed = ReadFileBytes(project);
  // The file now ends in the bytes 20 00 0A 00. The fourth from the end is the low byte of the
  // space, which becomes a tab: still white space after the root, so the project loads as before
  // and only the fingerprint changes.
  changed[changed.size() - 4] = '\t';
  std::ofstream(project, std::ios::binary | std::ios::trunc) << changed;
  messages_.Clear();
  Open(MessageResult::kYes);
  EXPECT_EQ(CurrentName(), "Start");
  ASSERT_EQ(QuestionLines().size(), 1u);
  EXPECT_THAT(QuestionLines()[0], HasSubstr("has changed"));
  document_->Cancel();
}

TEST_F(RandomOrderJournalRun, AContinuedInterviewShowsTheBlocksAndTheRowsInTheirDrawnOrder) {
  std::vector<int> drawn;
  std::vector<std::string> pages;
  // Draws until neither order is the plain one, so that a redraw would show.
  for (int attempt = 0; attempt < 50; ++attempt) {
    Open();
    NextTo("A");
    drawn = LayOut();
    pages = PageNames();
    // Page 0 is Start, so page 1 is the first block drawn. Leaving the loop skips Cancel, which
    // keeps the journal for the open below; if all 50 attempts fail, the two ASSERTs after the
    // loop report it.
    if (!std::is_sorted(drawn.begin(), drawn.end()) && pages[1] != "A") break;
    document_->Cancel();
  }
  ASSERT_FALSE(std::is_sorted(drawn.begin(), drawn.end()));
  ASSERT_NE(pages[1], "A");
  // Taken from the history, because the index of page A depends on the order drawn for the blocks.
  const int page_a = document_->GetSurvey()->history().back();
  EXPECT_EQ(ReadBack().row_orders, (std::vector<JournalRowOrder>{{page_a, drawn}}));

  Open(MessageResult::kYes);  // killed on page A
  ASSERT_EQ(CurrentName(), "A");
  EXPECT_EQ(PageNames(), pages);
  EXPECT_EQ(LayOut(), drawn);
  // The order from the journal serves one layout. Once used, the page no longer holds on to it, so
  // a later visit is free to draw.
  EXPECT_FALSE(document_->GetCurrentPage()->KeepsShownRowOrder());
  // Every later visit draws its own order, as before the break.
  clock_.Advance(1000);
  ASSERT_TRUE(document_->Back());
  clock_.Advance(1000);
  NextTo("A");
  // LayOut isn't called on this visit, so an order found here or in the journal could only be left
  // over from the earlier one.
  EXPECT_THAT(document_->GetCurrentPage()->GetShownRowOrder(), IsEmpty());
  EXPECT_THAT(ReadBack().row_orders, IsEmpty());
}

TEST_F(RandomOrderJournalRun, BlockAndRowOrdersThatDoNotFitArePutAside) {
  Open();
  NextTo("A");
  LayOut();
  const InterviewJournal written = ReadBack();
  // The cases below count on these sizes: with three blocks, 0, 1 is too short and 0, 0, 1 has the
  // right length but a repeated entry; with one row order, index 0 exists.
  ASSERT_EQ(written.block_order.size(), 3u);
  ASSERT_EQ(written.row_orders.size(), 1u);
  struct Case {
    const char* name;
    std::function<void(InterviewJournal&)> spoil;
    const char* why;
  } cases[] = {
      {"a block beyond the list", [](InterviewJournal& j) { j.block_order = {99999, 0, 1}; }, "random blocks"},
      {"a block twice", [](InterviewJournal& j) { j.block_order = {0, 0, 1}; }, "random blocks"},
      {"too few blocks", [](InterviewJournal& j) { j.block_order = {0, 1}; }, "random blocks"},
      {"no blocks", [](InterviewJournal& j) { j.block_order.clear(); }, "random blocks"},
      {"a row twice", [](InterviewJournal& j) { j.row_orders[0].order = {0, 0, 1, 2, 3}; }, "row order"},
      {"a row beyond the page", [](InterviewJournal& j) { j.row_orders[0].order = {0, 1, 2, 3, 99}; }, "row order"},
      {"rows of another page", [](InterviewJournal& j) { j.row_orders[0].page = 0; }, "row order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(discarded());
    // Each case spoils a fresh copy, so that a single misfit is left to explain the refusal.
    InterviewJournal spoilt = written;
    c.spoil(spoilt);
    // Replaces the journal of the run started by the case before, which isn't cancelled here.
    ASSERT_TRUE(WriteJournal(journal(), spoilt));
    messages_.Clear();
    Open(MessageResult::kYes);
    EXPECT_EQ(CurrentName(), "Start");
    ASSERT_EQ(QuestionLines().size(), 2u);
    EXPECT_THAT(QuestionLines()[1], HasSubstr(c.why));
    EXPECT_TRUE(std::filesystem::exists(discarded() / "interview.journal"));
  }
}

TEST_F(InterviewJournalRun, CrashBetweenTheAppendAndTheRemovalSavesTheInterviewOnce) {
  Start();
  AnswerUpToTheEnd(u"Müller");
  // The journal as it stood on the last page, just before the Next that saves the interview and
  // removes the file.
  const std::string before_end = ReadFileBytes(journal());
  EXPECT_FALSE(document_->Next());
  ASSERT_THAT(saved_, ElementsAre("00A1B2_1"));
  std::ofstream(journal(), std::ios::binary) << before_end;  // the removal never happened
  messages_.Clear();
  Start();
  EXPECT_EQ(CurrentName(), "Start");
  EXPECT_THAT(messages_.lines(), ElementsAre(StartsWith(
                                     "[Interrupted interview] The interrupted interview is already in the upload file.")));
  EXPECT_TRUE(std::filesystem::exists(discarded() / "interview.journal"));
  // Still one record: the restored journal led neither to a second save nor to an offer to
  // continue.
  EXPECT_EQ(StoredInfo().time_record_count, 1);
}

TEST_F(InterviewJournalRun, FailedSaveKeepsTheJournalForTheNextStart) {
  Start();
  AnswerUpToTheEnd(u"Müller");
  // Renamed and not deleted, so that the upload folder can return with its content for the second
  // attempt.
  std::filesystem::rename(root_ / "dont_delete", root_ / "pulled");  // the card's upload folder is gone
  EXPECT_FALSE(document_->Next());
  EXPECT_THAT(saved_, IsEmpty());
  EXPECT_TRUE(std::filesystem::exists(journal()));
  std::filesystem::rename(root_ / "pulled", root_ / "dont_delete");
  // No answer is queued, so the question gets the box's first button, Yes, and the interview goes
  // on at its last page.
  Start();
  EXPECT_EQ(CurrentName(), "End");
  EXPECT_FALSE(document_->Next());
  // The same id as if the first save had worked: the failed attempt used up no number.
  EXPECT_THAT(saved_, ElementsAre("00A1B2_1"));
}

TEST_F(InterviewJournalRun, UnwritableJournalSaysSoOnceAndTheInterviewGoesOn) {
  std::filesystem::create_directories(journal());  // a folder where the file belongs
  Start();
  AnswerUpToTheEnd(u"Müller");
  // Opening the survey and the two page changes each had a journal to write, yet there is a single
  // message.
  EXPECT_THAT(messages_.lines(),
              ElementsAre("[PXView] The interview cannot be safeguarded against a crash: " + journal().string() +
                          " cannot be written. The interview goes on."));
  EXPECT_FALSE(document_->Next());
  EXPECT_THAT(saved_, ElementsAre("00A1B2_1"));
}

TEST_F(InterviewJournalRun, ProgramStartFindsTheInterruptedSurvey) {
  EXPECT_EQ(InterruptedSurveyPath(), u"");
  Start();
  // The path comes from the journal on disk, so the program can ask for it before any survey is
  // open.
  EXPECT_EQ(InterruptedSurveyPath(), TextFromPath(survey_path()));
  std::filesystem::resize_file(journal(), 10);
  messages_.Clear();
  EXPECT_EQ(InterruptedSurveyPath(), u"");
  EXPECT_THAT(messages_.lines(), ElementsAre(HasSubstr("cannot be read")));
  // The check itself puts the unreadable journal aside, so the next start doesn't stumble over it
  // again.
  EXPECT_FALSE(std::filesystem::exists(journal()));
  EXPECT_TRUE(std::filesystem::exists(discarded() / "interview.journal"));
}

}  // namespace
}  // namespace px

namespace px {
namespace {

TEST(JournalTexts, EveryLanguageHasThemAndArabicShowsAsArabic) {
  const uint32_t ids[] = {kTextResumeQuestion, kTextResumeCaption, kTextJournalMismatch,
                          kTextJournalDamaged, kTextJournalNotWritten, kTextJournalAlreadySaved};
  struct Language {
    int id;
    std::u16string question;
  } languages[] = {
      {kLanguageEnglish, u"Continue the interrupted interview?"},
      {kLanguageGerman, u"Unterbrochenes Interview fortsetzen?"},
      {kLanguageArabic, u"\u0645\u062A\u0627\u0628\u0639\u0629 \u0627\u0644\u0645\u0642\u0627\u0628\u0644\u0629 "
                        u"\u0627\u0644\u0645\u0646\u0642\u0637\u0639\u0629\u061F"},
  };
  for (const Language& language : languages) {
    ASSERT_TRUE(UITextTable().Load(language.id, false));
    for (uint32_t id : ids) EXPECT_FALSE(UIText(id).empty()) << language.id << " " << id;
    EXPECT_EQ(JournalMessage(kTextResumeQuestion, u""), language.question);
    // Both inserts must appear in every language; a translation that lost one of its placeholders
    // fails here.
    EXPECT_THAT(Utf16ToUtf8(JournalMessage(kTextJournalDamaged, u"why", u"where")),
                ::testing::AllOf(HasSubstr("why"), HasSubstr("where")));
  }
  // The text table is shared by the whole program, and tests that run later compare English
  // messages.
  UITextTable().Load(kLanguageEnglish, false);
}

}  // namespace
}  // namespace px
