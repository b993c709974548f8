#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "survey/item_builder.h"
#include "items/item_helpers.h"
#include "platform/files.h"
#include "platform/message.h"
#include "testing/temp_folder.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;

class BuiltSurvey : public ::testing::Test {
 protected:
  void Load(const std::string& file) {
    bool logic = false;
    ASSERT_TRUE(survey_.Open(Utf8ToUtf16(std::string(PX_TEST_DATA_DIR) + "/survey/" + file), &logic));
  }
  // "<kind>:<name>:<text>" per child.
  std::vector<std::string> Children(int page_index) {
    std::vector<std::string> lines;
    CItemPage* page = survey_.GetPage(page_index);
    for (int i = 0; i < page->GetChildCount(); ++i) {
      CItem* child = page->GetItem(i, true);
      lines.push_back(std::to_string(child->GetKind()) + ":" + Utf16ToUtf8(child->GetName()) + ":" +
                      Utf16ToUtf8(child->GetText()));
    }
    return lines;
  }
  CUmfrage survey_;
};

TEST_F(BuiltSurvey, ChildrenFollowDisplayOrderAndStopAtX) {
  Load("choice_order.csv");
  EXPECT_EQ(survey_.GetPage(0)->GetName(), u"Choose");
  EXPECT_THAT(Children(0), ElementsAre("6::two", "6::two and a half", "6::three"));
}

TEST_F(BuiltSurvey, PictureNamesGoToTheFollowingChild) {
  Load("pictures.csv");
  CItemPage* page = survey_.GetPage(0);
  EXPECT_EQ(page->GetName(), u"Cows");
  EXPECT_THAT(Children(0), ElementsAre("11:pics\\herd:pics\\herd.png", "6:pics\\cow:cow", "6::no cow"));
  EXPECT_TRUE(page->GetRandomRows());
  EXPECT_EQ(page->GetFixedCount(), 12);
}

TEST_F(BuiltSurvey, InputFieldsTakeTheirLimits) {
  Load("fields.csv");
  auto* area = static_cast<CItemEdit*>(survey_.GetPage(0)->GetItem(0, true));
  EXPECT_TRUE(area->IsMultiLine());
  EXPECT_EQ(area->GetMaxChars(), 120);
  EXPECT_EQ(area->GetLines(), 3);
  EXPECT_TRUE(area->GetDuty());

  CItemPage* fields = survey_.GetPage(1);
  ASSERT_EQ(fields->GetKindCount(kItemEdit), 2);  // the field with H "X" is left out
  auto* number = static_cast<CItemEdit*>(fields->GetNthOfKind(kItemEdit, 0));
  EXPECT_TRUE(number->IsNumeric());
  EXPECT_EQ(number->GetMinMax(), std::make_pair(1, 99));
  EXPECT_FALSE(static_cast<CItemEdit*>(fields->GetNthOfKind(kItemEdit, 1))->IsNumeric());

  auto* box = static_cast<CItemChoice*>(survey_.GetPage(2)->GetItem(0, true));
  ASSERT_NE(box->GetEdit(), nullptr);
  EXPECT_TRUE(box->GetEdit()->GetDuty());
  EXPECT_EQ(box->GetEdit()->GetMaxChars(), 30);
  EXPECT_EQ(box->GetEdit()->GetParent(), box);
}

TEST_F(BuiltSurvey, MediaMarkersMakeCaptureFields) {
  Load("media.csv");
  CItemPage* rec = survey_.GetPage(0);
  EXPECT_EQ(rec->GetName(), u"Interview");
  CItem* voice = rec->GetNthOfKind(kItemVoice, 0);
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->GetName(), u"Please speak");
  EXPECT_TRUE(rec->GetNthOfKind(kItemText, 0)->IsHidden());

  CItemPage* clock = survey_.GetPage(1);
  EXPECT_EQ(clock->GetName(), u"Time");
  CItem* timer = clock->GetNthOfKind(kItemTimer, 0);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->GetName(), u"sec");
  EXPECT_FALSE(timer->IsHidden());
  ASSERT_EQ(clock->GetKindCount(kItemEdit), 2);
  EXPECT_EQ(clock->GetNthOfKind(kItemEdit, 0)->GetName(), u"Start");
  EXPECT_EQ(clock->GetNthOfKind(kItemEdit, 1)->GetName(), u"Ende");
  EXPECT_TRUE(clock->GetNthOfKind(kItemEdit, 0)->IsHidden());
  EXPECT_TRUE(clock->GetNthOfKind(kItemEdit, 1)->IsHidden());
}

TEST_F(BuiltSurvey, TableIsAGridOfRowsAndColumns) {
  Load("table.csv");
  auto* table = static_cast<CItemTable*>(survey_.GetPage(0));
  ASSERT_EQ(table->GetKind(), kItemTable);
  EXPECT_EQ(table->GetName(), u"Rate");
  EXPECT_EQ(table->GetRows(), 4);
  EXPECT_EQ(table->GetColumns(), 3);
  EXPECT_EQ(table->GetChildCount(), 12);
  EXPECT_EQ(table->GetCell(0, 1), nullptr);
  ASSERT_NE(table->GetCell(1, 1), nullptr);
  EXPECT_EQ(table->GetCell(1, 1)->GetText(), u"c4");
}

// W and P count data rows and answer columns; the largest int of either
// fails the table (no grid has that many cells) rather than overflowing.
TEST(TableGrid, LargestRowOrColumnCountFailsTheTable) {
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(std::string(PX_TEST_DATA_DIR) + "/survey/table.csv", &bytes));
  for (const char* node : {"C1;S1;N1;L0;;;;1;2147483647;3;4;6", "C1;S1;N1;L0;;;;1;2;2147483647;4;6"}) {
    std::string changed = bytes;
    changed.replace(changed.find("C1;S1;N1;L0;;;;1;2;3;4;6"), 24, node);
    testing::TempFolder folder;
    MessageRecorder messages;
    CUmfrage survey;
    bool logic = false;
    EXPECT_FALSE(survey.Open(TextFromPath(folder.Write("t.csv", changed)), &logic)) << node;
    ASSERT_EQ(messages.messages().size(), 1u) << node;
    EXPECT_EQ(messages.messages()[0].caption, u"ERROR: Tabelle") << node;
  }
}

TEST(RandomRows, FromNodeSubId) {
  struct Case {
    const char16_t* sub_id;
    bool on;
    int fixed;
  } cases[] = {{u"", false, 0},      {u"x", true, 0},    {u"3, 12,5", true, 12},
               {u"-2", true, 0},     {u"3, 5", true, 5}, {u"123456789", true, 12345},
               {u"X", true, 0},      {u",,", true, 0}};
  for (const Case& c : cases) {
    CItemPage page(nullptr);
    ReadRandomRows(page, c.sub_id);
    EXPECT_EQ(page.GetRandomRows(), c.on) << Utf16ToUtf8(c.sub_id);
    EXPECT_EQ(page.GetFixedCount(), c.fixed) << Utf16ToUtf8(c.sub_id);
  }
}

TEST(MediaMarkers, RecNeedsAFieldAndATextLineAndRemovesEveryMarker) {
  struct Case {
    const char16_t* name;
    bool fields, lines;
    bool matched, complete;
    const char16_t* new_name;
  } cases[] = {
      {u"[REC][REC]Talk", true, true, true, true, u"Talk"},
      {u"[FOTO]House", false, true, true, false, u"House"},
      {u"[VIDEO]Clip", true, false, true, false, u"Clip"},
      {u"[NOTE]Plain", true, true, false, false, u"[NOTE]Plain"},
      {u"Plain [REC]", true, true, false, false, u"Plain [REC]"},
  };
  for (const Case& c : cases) {
    CItemQuestion question(nullptr);
    question.SetName(c.name);
    if (c.lines) AddChild<CItemText>(&question)->SetText(u"line");
    if (c.fields) AddChild<CItemEdit>(&question);
    bool complete = false;
    EXPECT_EQ(ApplyMediaMarkers(question, &complete), c.matched) << Utf16ToUtf8(c.name);
    EXPECT_EQ(complete, c.complete) << Utf16ToUtf8(c.name);
    EXPECT_EQ(question.GetName(), c.new_name);
  }
}

}  // namespace
}  // namespace px
