// The journal names only the pages the run may have changed: put back into
// the survey freshly opened, it gives every answer item of every page the
// state the running interview holds, whatever the history did in between.
#include "document/interview_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "survey/page_check.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

std::set<int> EveryPage(const CUmfrage& survey) {
  std::set<int> pages;
  for (int p = 0; p < survey.GetPageCount(); ++p) pages.insert(p);
  return pages;
}

// cut_history.csv: Start, Eins (options a, b), Zwei (a text field), then the
// hidden page Verdeckt, whose set script ticks its second box and whose next
// script jumps back to Zwei, so it leaves the history within the Next that
// entered it; then Goodbye.
class InterviewState : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsStore(&settings_);
    for (const char* name : {"cut_history.csv", "cut_history.pxl"}) {
      std::filesystem::copy_file(std::filesystem::path(PX_TEST_DATA_DIR) / "document" / name, folder_.path() / name);
    }
  }
  void TearDown() override { SetSettingsStore(nullptr); }

  std::unique_ptr<CUmfrage> Open() {
    auto survey = std::make_unique<CUmfrage>();
    bool logic_found = false;
    EXPECT_TRUE(survey->Open(TextFromPath(folder_.path() / "cut_history.csv"), &logic_found));
    EXPECT_TRUE(logic_found);
    return survey;
  }
  static CItem* Item(CUmfrage& survey, int page, int position) {
    return survey.GetPage(page)->GetItem(position, /*raw=*/true);
  }
  static void Next(CUmfrage& survey) {
    if (survey.GetCurrentPage()) {
      ASSERT_TRUE(AcceptPage(*survey.GetCurrentPage()));
    }
    ASSERT_NE(survey.NextPage(), nullptr);
  }

  MemorySettingsStore settings_;
  MessageRecorder messages_;
  testing::TempFolder folder_;
};

TEST_F(InterviewState, AtEveryStepTheJournalPutsBackEveryAnswerOfTheSurvey) {
  std::unique_ptr<CUmfrage> live = Open();
  ChangedPages changed;
  struct Step {
    const char* name;
    std::function<void(CUmfrage&)> act;
    std::vector<int> history;
  } steps[] = {
      {"the run starts", [](CUmfrage& s) { Next(s); }, {0}},
      {"to Eins", [](CUmfrage& s) { Next(s); }, {0, 1}},
      {"a on Eins, to Zwei",
       [](CUmfrage& s) {
         static_cast<CItemChoice*>(Item(s, 1, 0))->SetSelected(true);
         Next(s);
       },
       {0, 1, 2}},
      {"a name on Zwei, through Verdeckt back to Zwei",
       [](CUmfrage& s) {
         static_cast<CItemEdit*>(Item(s, 2, 0))->SetTextValue(u"Anna");
         Next(s);
       },
       {0, 1, 2}},
      {"back to Eins, Zwei keeps its name", [](CUmfrage& s) { ASSERT_NE(s.PreviousPage(), nullptr); }, {0, 1}},
      {"b instead of a",
       [](CUmfrage& s) {
         static_cast<CItemChoice*>(Item(s, 1, 0))->SetSelected(false);
         static_cast<CItemChoice*>(Item(s, 1, 1))->SetSelected(true);
       },
       {0, 1}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act(*live);
    ASSERT_EQ(live->history(), step.history);
    const std::string text = JournalText(InterviewStateOf(*live, changed.Of(*live)));
    InterviewJournal read;
    std::string unread;
    ASSERT_TRUE(ParseJournal(text, &read, &unread)) << unread;
    std::unique_ptr<CUmfrage> continued = Open();
    ChangedPages restored;
    std::u16string problem;
    ASSERT_TRUE(RestoreInterviewState(read, *continued, &restored, &problem)) << Utf16ToUtf8(problem);
    EXPECT_EQ(continued->history(), live->history());
    EXPECT_EQ(InterviewStateOf(*continued, EveryPage(*continued)).answers,
              InterviewStateOf(*live, EveryPage(*live)).answers);
  }
  // The script did tick Verdeckt's box, which the history no longer shows.
  EXPECT_TRUE(static_cast<CItemChoice*>(Item(*live, 3, 1))->IsSelected());
}

TEST_F(InterviewState, TheJournalNamesOnlyThePagesTheRunReached) {
  std::unique_ptr<CUmfrage> live = Open();
  ChangedPages changed;
  Next(*live);
  Next(*live);
  // Start and Eins, and the hidden Verdeckt, which a script may change at any Next.
  EXPECT_EQ(changed.Of(*live), (std::set<int>{0, 1, 3}));
  std::set<int> pages;
  for (const JournalAnswer& answer : InterviewStateOf(*live, changed.Of(*live)).answers) pages.insert(answer.page);
  EXPECT_EQ(pages, (std::set<int>{1, 3}));  // Start has no answer item
}

TEST_F(InterviewState, ContinuingNamesThePagesWhoseAnswersCameBack) {
  std::unique_ptr<CUmfrage> live = Open();
  Next(*live);
  Next(*live);
  static_cast<CItemChoice*>(Item(*live, 1, 1))->SetSelected(true);
  // Every page, as the journal of earlier versions names them.
  InterviewJournal journal = InterviewStateOf(*live, EveryPage(*live));
  journal.history = {0};
  std::unique_ptr<CUmfrage> continued = Open();
  ChangedPages restored;
  std::u16string problem;
  ASSERT_TRUE(RestoreInterviewState(journal, *continued, &restored, &problem)) << Utf16ToUtf8(problem);
  EXPECT_EQ(restored.Of(*continued), (std::set<int>{0, 1, 3}));
}

}  // namespace
}  // namespace px
