// An interview through the document as the view drives it: the run starts
// when a survey opens, Next checks the page on screen, Back steps through the
// history, and running past the last page saves the interview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/document.h"
#include "device/settings_keys.h"
#include "document_fixture.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "results/upload_fixture.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Three pages: a text page, a page with a required input field, a text page.
class InterviewRun : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    ASSERT_TRUE(Create());
    std::filesystem::copy_file(std::filesystem::path(PX_TEST_DATA_DIR) / "document" / "interview.csv",
                               root_ / "interview.csv");
    document_.SetInterviewEndedHandler([this](bool saved, const std::u16string& id) {
      if (saved) saved_.push_back(Utf16ToUtf8(id));
      ++ended_;
    });
    ASSERT_TRUE(document_.OnOpenDocument(TextFromPath(root_ / "interview.csv")));
  }

  std::string CurrentName() const {
    return document_.GetCurrentPage() ? Utf16ToUtf8(document_.GetCurrentPage()->GetName()) : "(none)";
  }
  // What the view does when it puts the page on screen: only shown items
  // are checked.
  CItemEdit* ShowNamePage() {
    CItem* edit = document_.GetCurrentPage()->GetItem(0, true);
    edit->SetShown(true);
    return static_cast<CItemEdit*>(edit);
  }
  void AnswerName(const std::u16string& name) { ShowNamePage()->SetTextValue(name); }

  CPXViewDoc document_;
  std::vector<std::string> saved_;
  int ended_ = 0;
};

TEST_F(InterviewRun, OpeningStartsOnTheFirstPageWhereBackIsRefused) {
  EXPECT_EQ(CurrentName(), "Start");
  EXPECT_FALSE(document_.Back());
  EXPECT_EQ(CurrentName(), "Start");
  EXPECT_THAT(messages_.lines(), IsEmpty());
}

TEST_F(InterviewRun, RefusedNextKeepsThePageAndSaysWhy) {
  ASSERT_TRUE(document_.Next());
  ASSERT_EQ(CurrentName(), "Name");
  ShowNamePage();
  EXPECT_FALSE(document_.Next());
  EXPECT_EQ(CurrentName(), "Name");
  EXPECT_THAT(messages_.lines(), ElementsAre("[Error] Input Required"));
  EXPECT_TRUE(document_.Back());
  EXPECT_EQ(CurrentName(), "Start");
  EXPECT_TRUE(document_.Next());
  EXPECT_EQ(CurrentName(), "Name");
}

TEST_F(InterviewRun, RunningPastTheLastPageSavesTheInterviewOnce) {
  ASSERT_TRUE(document_.Next());
  AnswerName(u"Müller");
  ASSERT_TRUE(document_.Next());
  ASSERT_EQ(CurrentName(), "End");
  EXPECT_FALSE(document_.Next());
  EXPECT_EQ(CurrentName(), "(none)");
  EXPECT_THAT(saved_, ElementsAre("00A1B2_1"));
  EXPECT_EQ(StoredInfo().time_record_count, 1);
  EXPECT_EQ(SurveyCount(u"Interview"), 1);
  EXPECT_THAT(upload_bytes(), HasSubstr("M&#252;ller"));

  // The selection opens the survey again for the next interview.
  ASSERT_TRUE(document_.OnOpenDocument(TextFromPath(root_ / "interview.csv")));
  ASSERT_TRUE(document_.Next());
  AnswerName(u"Schmidt");
  ASSERT_TRUE(document_.Next());
  EXPECT_FALSE(document_.Next());
  EXPECT_THAT(saved_, ElementsAre("00A1B2_1", "00A1B2_2"));
  EXPECT_EQ(SurveyCount(u"Interview"), 2);
  EXPECT_THAT(messages_.lines(), IsEmpty());
}

TEST_F(InterviewRun, FailedSaveEndsTheRunWithTheMessage) {
  ASSERT_TRUE(document_.Next());
  AnswerName(u"Müller");
  ASSERT_TRUE(document_.Next());
  std::filesystem::remove_all(root_ / "dont_delete");  // the card was pulled
  EXPECT_FALSE(document_.Next());
  EXPECT_EQ(CurrentName(), "(none)");
  EXPECT_THAT(saved_, IsEmpty());
  EXPECT_EQ(ended_, 1);
  EXPECT_THAT(messages_.lines(), ElementsAre("[ERROR] Fehler beim speichern!"));
}

}  // namespace
}  // namespace px
