/*
 * Checks the number Check() returns for question, plain and table pages built in memory. The
 * question cases are data: a setup callback fills an empty question page, then the loop calls
 * Check() once and compares the code. Table tests are separate because option minimums apply row
 * by row there, and some call Check() again on the same page after changing a selection. In these
 * cases 0 means passed, 1 an option minimum missed, 2 a checkbox minimum missed, 3 too many boxes,
 * 4 a required field left empty, 5 a text too long and 7 a child that cannot be checked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "items/item_helpers.h"

namespace px {
namespace {

// The setup callback receives a question that already belongs to a survey but has no children;
// code is the exact result expected once it has run.
struct CheckCase {
  const char* what;
  std::function<void(CItemQuestion*)> setup;
  int code;
};

TEST(QuestionCheck, ResultCodes) {
  CheckCase cases[] = {
      {"option minimum 1, none selected", [](CItemQuestion* q) {
         auto* a = AddChild<CItemOption>(q);
         auto* b = AddChild<CItemOption>(q);
         // The maximum of 0 sets no upper limit: the next case selects one option under the same
         // (1, 0) and passes.
         a->SetMinMax(1, 0), b->SetMinMax(1, 0);
       }, 1},
      {"option minimum 1, one selected", [](CItemQuestion* q) {
         auto* a = AddChild<CItemOption>(q);
         auto* b = AddChild<CItemOption>(q);
         a->SetMinMax(1, 0), b->SetMinMax(1, 0);
         b->SetSelected(true);
       }, 0},
      {"hidden selected option does not count", [](CItemQuestion* q) {
         auto* a = AddChild<CItemOption>(q);
         auto* b = AddChild<CItemOption>(q);
         a->SetMinMax(1, 0), b->SetMinMax(1, 0);
         a->SetSelected(true);
         // An option that is not shown does not count, so the group has 0 of the required 1.
         a->SetShown(false);
       }, 1},
      {"three boxes checked, maximum 2", [](CItemQuestion* q) {
         for (int i = 0; i < 3; ++i) {
           auto* box = AddChild<CItemCheckbox>(q);
           box->SetMinMax(0, 2);
           // The limit applies to the boxes together: three selected exceed 2. The expected 3 is a
           // result code, not the number of boxes.
           box->SetSelected(true);
         }
       }, 3},
      {"checkbox minimum from the last box", [](CItemQuestion* q) {
         AddChild<CItemCheckbox>(q)->SetMinMax(0, 0);
         // These limits win over the (0, 0) of the first box, which alone would let an empty
         // selection pass.
         AddChild<CItemCheckbox>(q)->SetMinMax(1, 0);
       }, 2},
      {"checked box with empty attached field", [](CItemQuestion* q) {
         auto* box = AddChild<CItemCheckbox>(q);
         auto field = std::make_unique<CItemEdit>(box);
         field->SetDuty(true);
         field->SetMaxChars(10);
         // The field is set up before this move, since the local pointer is null afterwards.
         box->SetEdit(std::move(field));
         box->SetSelected(true);
       }, 4},
      {"attached field too long", [](CItemQuestion* q) {
         auto* option = AddChild<CItemOption>(q);
         auto field = std::make_unique<CItemEdit>(option);
         field->SetMaxChars(2);
         field->SetTextValue(u"abc");
         option->SetEdit(std::move(field));
         option->SetSelected(true);
       }, 5},
      {"required numeric field without value", [](CItemQuestion* q) {
         auto* edit = AddChild<CItemEdit>(q);
         edit->SetNumeric(true);
         edit->SetMinMax(0, 10);
         edit->SetDuty(true);
       }, 4},
      {"optional numeric field out of range", [](CItemQuestion* q) {
         auto* edit = AddChild<CItemEdit>(q);
         edit->SetNumeric(true);
         edit->SetMinMax(0, 10);
         // 99 lies outside 0 to 10, yet a field without SetDuty passes.
         edit->SetNumberValue(99);
       }, 0},
      {"required text field empty", [](CItemQuestion* q) {
         auto* edit = AddChild<CItemEdit>(q);
         edit->SetMaxChars(5);
         edit->SetDuty(true);
       }, 4},
      {"text longer than allowed", [](CItemQuestion* q) {
         auto* edit = AddChild<CItemEdit>(q);
         edit->SetMaxChars(3);
         // Four characters against a limit of 3 fail even without SetDuty, unlike the numeric
         // range above.
         edit->SetTextValue(u"abcd");
       }, 5},
      {"image-name item cannot be checked", [](CItemQuestion* q) { AddChild<CItemImageName>(q); }, 7},
      {"texts and pictures pass", [](CItemQuestion* q) {
         AddChild<CItemText>(q);
         // CItemImage takes a file name as well, so AddChild, which passes only the page, cannot
         // build it.
         q->AppendChild(std::make_unique<CItemImage>(q, u"a.png"));
       }, 0},
  };
  for (const CheckCase& c : cases) {
    CUmfrage survey;
    CItemQuestion* question = AddPage<CItemQuestion>(survey, u"Q");
    c.setup(question);
    EXPECT_EQ(question->Check(), c.code) << c.what;
  }
}

TEST(PageCheck, TextPageAlwaysPasses) {
  CItemPage page(nullptr);
  // The same child makes a question return 7.
  AddChild<CItemImageName>(&page);
  EXPECT_EQ(page.Check(), 0);
}

TEST(TableCheck, EachRowNeedsItsOption) {
  CUmfrage survey;
  CItemTable* table = AddTable(survey, u"T", 3, 3);
  // Positions run row by row, row * 3 + column, so 4 and 5 are the options of row 1, and 7 and 8
  // those of row 2.
  for (int p : {4, 5, 7, 8}) Choice(table, p)->SetMinMax(1, 0);
  EXPECT_EQ(table->Check(), 1);
  Choice(table, 4)->SetSelected(true);
  EXPECT_EQ(table->Check(), 1);  // row 2 still open
  Choice(table, 8)->SetSelected(true);
  EXPECT_EQ(table->Check(), 0);
}

TEST(TableCheck, CheckboxWithAttachedFieldCountsWhenNotSelected) {
  CUmfrage survey;
  CItemTable* table = AddPage<CItemTable>(survey, u"T");
  table->SetGrid(1, 2);
  AddChild<CItemText>(table);
  auto* box = AddChild<CItemCheckbox>(table);
  box->SetMinMax(1, 1);
  box->SetEdit(std::make_unique<CItemEdit>(box));
  // With a field attached the count is reversed: the unselected box meets the minimum of 1, and
  // selecting it gives 2.
  EXPECT_EQ(table->Check(), 0);
  box->SetSelected(true);
  EXPECT_EQ(table->Check(), 2);
}

TEST(TableCheck, CellsWithheldByShowItemsDoNotCount) {
  CUmfrage survey;
  AddOptionQuestion(survey, u"A", 2);
  CItemTable* table = AddTable(survey, u"T", 3, 3);
  for (int p : {4, 5, 7, 8}) Choice(table, p)->SetMinMax(1, 0);
  // A's two options match the two rows below the header, so the list is accepted; none is
  // selected, so both rows are withheld.
  ASSERT_TRUE(table->SetShowItems(u"A"));
  EXPECT_EQ(table->Check(), 0);  // no row is shown, so none is required
}

TEST(TableCheck, ForeignCellKindCannotBeChecked) {
  CUmfrage survey;
  CItemTable* table = AddPage<CItemTable>(survey, u"T");
  table->SetGrid(1, 1);
  // A picture passes on a question but not as a table cell.
  table->AppendChild(std::make_unique<CItemImage>(table, u"x.png"));
  EXPECT_EQ(table->Check(), 7);
}

}  // namespace
}  // namespace px
