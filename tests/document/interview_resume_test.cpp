// An interview that survives a crash: the document keeps its journal on every
// page change, and a later open of the survey offers to continue it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/interview_journal.h"
#include "document/interview_resume.h"
#include "device/settings_keys.h"
#include "document_fixture.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/clock.h"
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
  void SetUp() override {
    UploadTest::SetUp();
    ASSERT_TRUE(Create());
    std::filesystem::copy_file(std::filesystem::path(PX_TEST_DATA_DIR) / "document" / "interview.csv",
                               survey_path());
    clock_.Set(kAug24Noon);
    SetClock(&clock_);
  }
  void TearDown() override {
    document_.reset();
    SetClock(nullptr);
    UploadTest::TearDown();
  }

 public:
  std::filesystem::path survey_path() const { return root_ / "interview.csv"; }
  std::filesystem::path journal() const { return root_ / "PX_WORK" / "interview.journal"; }
  std::filesystem::path discarded() const { return root_ / "PX_WORK" / "discarded"; }

  // A new program start opening the survey; `answer` answers its question
  // (without one the box's first button, Yes).
  void Start(std::optional<MessageResult> answer = std::nullopt) {
    if (answer) messages_.QueueAnswer(*answer);
    document_ = std::make_unique<CPXViewDoc>();
    document_->SetInterviewEndedHandler([this](bool saved, const std::u16string& id) {
      if (saved) saved_.push_back(Utf16ToUtf8(id));
    });
    clock_.Advance(1000);
    ASSERT_TRUE(document_->OnOpenDocument(TextFromPath(survey_path())));
  }
  std::string CurrentName() const {
    return document_->GetCurrentPage() ? Utf16ToUtf8(document_->GetCurrentPage()->GetName()) : "(none)";
  }
  CItemEdit* NameField() { return static_cast<CItemEdit*>(document_->GetCurrentPage()->GetItem(0, true)); }
  // Start -> Name (answered) -> End.
  void AnswerUpToTheEnd(const std::u16string& name) {
    clock_.Advance(1000);
    ASSERT_TRUE(document_->Next());
    NameField()->SetShown(true);
    NameField()->SetTextValue(name);
    clock_.Advance(1000);
    ASSERT_TRUE(document_->Next());
    ASSERT_EQ(CurrentName(), "End");
  }
  InterviewJournal ReadBack() {
    InterviewJournal j;
    std::u16string problem;
    EXPECT_EQ(ReadJournal(journal(), &j, &problem), JournalState::kRead) << Utf16ToUtf8(problem);
    return j;
  }

 protected:
  std::vector<std::string> QuestionLines() {
    std::vector<std::string> lines;
    for (const std::string& line : messages_.lines()) {
      if (line.rfind("[Interrupted interview]", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  SettableClock clock_{0};
  std::unique_ptr<CPXViewDoc> document_;
  std::vector<std::string> saved_;
};

TEST_F(InterviewJournalRun, EveryPageChangeRewritesTheJournalAndTheSaveRemovesIt) {
  Start();
  InterviewJournal j = ReadBack();
  EXPECT_EQ(j.history, (std::vector<int>{0}));
  EXPECT_EQ(j.member_id, u"00A1B2_1");
  EXPECT_EQ(j.start_time, kAug24Noon + 1000 * 10000);
  EXPECT_EQ(j.survey_path, TextFromPath(survey_path()));
  AnswerUpToTheEnd(u"Müller");
  j = ReadBack();
  EXPECT_EQ(j.history, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(j.answers.size(), 1u);
  EXPECT_EQ(j.answers[0].node_id, u"N22");
  EXPECT_EQ(j.answers[0].text, u"Müller");
  ASSERT_TRUE(document_->Back());
  EXPECT_EQ(ReadBack().history, (std::vector<int>{0, 1}));
  ASSERT_TRUE(document_->Next());
  EXPECT_FALSE(document_->Next());
  EXPECT_THAT(saved_, ElementsAre("00A1B2_1"));
  EXPECT_FALSE(std::filesystem::exists(journal()));
  EXPECT_THAT(messages_.lines(), IsEmpty());
}

TEST_F(InterviewJournalRun, CancelRemovesTheJournal) {
  Start();
  AnswerUpToTheEnd(u"Müller");
  document_->Cancel();
  EXPECT_FALSE(std::filesystem::exists(journal()));
}

TEST_F(InterviewJournalRun, YesContinuesOnThePageWithAnswersHistoryAndStartTime) {
  Start();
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
  EXPECT_THAT(upload_bytes(), HasSubstr("M&#252;ller"));
  EXPECT_THAT(upload_bytes(), HasSubstr("\r\n" + Utf16ToUtf8(AufrufzeitText(start)) + "\r\n"));
  EXPECT_FALSE(std::filesystem::exists(journal()));
}

TEST_F(InterviewJournalRun, NoPutsTheJournalAsideAndStartsAfresh) {
  Start();
  AnswerUpToTheEnd(u"Müller");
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
         InterviewJournal j = t->ReadBack();
         j.survey_path = u"/elsewhere/other.PX";
         ASSERT_TRUE(WriteJournal(t->journal(), j));
       },
       "no longer fits this survey (it belongs to the survey /elsewhere/other.PX)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(discarded());
    Start();
    AnswerUpToTheEnd(u"Müller");
    c.spoil(this);
    messages_.Clear();
    Start();
    EXPECT_EQ(CurrentName(), "Start");
    ASSERT_EQ(QuestionLines().size(), 1u);
    EXPECT_THAT(QuestionLines()[0], HasSubstr(c.message));
    EXPECT_THAT(QuestionLines()[0], HasSubstr("discarded/interview.journal."));
    EXPECT_TRUE(std::filesystem::exists(discarded() / "interview.journal"));
    document_->Cancel();
  }
}

TEST_F(InterviewJournalRun, CrashBetweenTheAppendAndTheRemovalSavesTheInterviewOnce) {
  Start();
  AnswerUpToTheEnd(u"Müller");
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
  EXPECT_EQ(StoredInfo().time_record_count, 1);
}

TEST_F(InterviewJournalRun, FailedSaveKeepsTheJournalForTheNextStart) {
  Start();
  AnswerUpToTheEnd(u"Müller");
  std::filesystem::rename(root_ / "dont_delete", root_ / "pulled");  // the card's upload folder is gone
  EXPECT_FALSE(document_->Next());
  EXPECT_THAT(saved_, IsEmpty());
  EXPECT_TRUE(std::filesystem::exists(journal()));
  std::filesystem::rename(root_ / "pulled", root_ / "dont_delete");
  Start();
  EXPECT_EQ(CurrentName(), "End");
  EXPECT_FALSE(document_->Next());
  EXPECT_THAT(saved_, ElementsAre("00A1B2_1"));
}

TEST_F(InterviewJournalRun, UnwritableJournalSaysSoOnceAndTheInterviewGoesOn) {
  std::filesystem::create_directories(journal());  // a folder where the file belongs
  Start();
  AnswerUpToTheEnd(u"Müller");
  EXPECT_THAT(messages_.lines(),
              ElementsAre("[PXView] The interview cannot be safeguarded against a crash: " + journal().string() +
                          " cannot be written. The interview goes on."));
  EXPECT_FALSE(document_->Next());
  EXPECT_THAT(saved_, ElementsAre("00A1B2_1"));
}

TEST_F(InterviewJournalRun, ProgramStartFindsTheInterruptedSurvey) {
  EXPECT_EQ(InterruptedSurveyPath(), u"");
  Start();
  EXPECT_EQ(InterruptedSurveyPath(), TextFromPath(survey_path()));
  std::filesystem::resize_file(journal(), 10);
  messages_.Clear();
  EXPECT_EQ(InterruptedSurveyPath(), u"");
  EXPECT_THAT(messages_.lines(), ElementsAre(HasSubstr("cannot be read")));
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
    EXPECT_THAT(Utf16ToUtf8(JournalMessage(kTextJournalDamaged, u"why", u"where")),
                ::testing::AllOf(HasSubstr("why"), HasSubstr("where")));
  }
  UITextTable().Load(kLanguageEnglish, false);
}

}  // namespace
}  // namespace px
