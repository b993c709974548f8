/*
 * Checks which children a page hands out once it lists other pages in its hide or show rules, and
 * how single children and table rows are hidden by number or name. Typically a test selects
 * choices on page A, names A in the rule of a second page and reads the outcome through GetItem,
 * which filters, or through raw access, which does not. Choices are matched by position; in a
 * table, choice i of the listed question belongs to row i + 1, because row 0 is the header.
 * Setters answer false for a rule they refuse, and the reported lines are compared exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "items/item_helpers.h"
#include "platform/message.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Which children GetItem returns, as 1 (returned) or 0 (withheld).
std::vector<int> Visible(CItemPage* page) {
  std::vector<int> visible;
  // GetItem without its second argument applies the rules and gives null for a withheld child,
  // while the child itself stays on the page.
  for (int i = 0; i < page->GetChildCount(); ++i) visible.push_back(page->GetItem(i) != nullptr);
  return visible;
}

TEST(HideItems, ChoiceSelectedOnTheListedPageIsHiddenAndDeselected) {
  CUmfrage survey;
  CItemQuestion* a = AddOptionQuestion(survey, u"A", 3);
  CItemQuestion* b = AddOptionQuestion(survey, u"B", 3);
  Choice(a, 1)->SetSelected(true);
  Choice(b, 1)->SetSelected(true);
  // A's choice 2 is not selected, so this selection must survive.
  Choice(b, 2)->SetSelected(true);
  ASSERT_TRUE(b->SetHideItems(u"A"));
  EXPECT_THAT(Visible(b), ElementsAre(1, 0, 1));
  // A withheld choice also loses its selection, so it cannot remain as an answer nobody sees.
  EXPECT_FALSE(Choice(b, 1)->IsSelected());
  EXPECT_TRUE(Choice(b, 2)->IsSelected());
  EXPECT_EQ(b->GetItem(1, true), Choice(b, 1));  // raw access is never filtered
}

TEST(ShowItems, OnlyChoicesSelectedOnTheListedPageAreShown) {
  CUmfrage survey;
  CItemQuestion* a = AddOptionQuestion(survey, u"A", 3);
  CItemQuestion* b = AddOptionQuestion(survey, u"B", 3);
  AddChild<CItemText>(b);
  Choice(a, 1)->SetSelected(true);
  // Selected on B but not on A, so it is withheld and deselected.
  Choice(b, 0)->SetSelected(true);
  ASSERT_TRUE(b->SetShowItems(u"A"));
  EXPECT_THAT(Visible(b), ElementsAre(0, 1, 0, 1));  // the text is not covered
  EXPECT_FALSE(Choice(b, 0)->IsSelected());
}

TEST(HideItems, TakePrecedenceOverShowItems) {
  CUmfrage survey;
  CItemQuestion* a = AddOptionQuestion(survey, u"A", 2);
  CItemQuestion* b = AddOptionQuestion(survey, u"B", 2);
  Choice(a, 0)->SetSelected(true);
  ASSERT_TRUE(b->SetShowItems(u"A"));
  ASSERT_TRUE(b->SetHideItems(u"A"));
  // With A's choice 0 selected, the show rule alone would give 1, 0 and the hide rule alone 0, 1.
  // The second is expected, although the show rule was set first.
  EXPECT_THAT(Visible(b), ElementsAre(0, 1));
}

// A listed page that does not exist is refused when listed, not looked up
// (and reported) at every layout while its rule never holds.
TEST(HideItems, MissingPageIsRefusedAndNonChoiceCounterpartIsReported) {
  MessageRecorder messages;
  CUmfrage survey;
  CItemPage* text_page = AddPage<CItemPage>(survey, u"T");
  AddChild<CItemText>(text_page);
  AddChild<CItemText>(text_page);
  CItemQuestion* b = AddOptionQuestion(survey, u"B", 2);
  CItemQuestion* c = AddOptionQuestion(survey, u"C", 2);
  // T exists, but one missing name is enough to refuse the list.
  EXPECT_FALSE(b->SetHideItems(u"T,Gone"));
  EXPECT_FALSE(c->SetShowItems(u"Gone"));
  EXPECT_THAT(messages.lines(), ElementsAre("[GetPagePerValuename] Gone", "[GetPagePerValuename] Gone"));
  // Dropping the refusals leaves only what the layout below reports.
  messages.Clear();
  CItemQuestion* d = AddOptionQuestion(survey, u"D", 2);
  // T is accepted because it exists; that its children are texts shows only when they are
  // compared.
  ASSERT_TRUE(d->SetHideItems(u"T"));
  // Both children face a text instead of a choice. Each is reported once and stays visible.
  EXPECT_THAT(Visible(d), ElementsAre(1, 1));
  EXPECT_THAT(messages.lines(), ElementsAre("[PXView] ERROR: HideItem", "[PXView] ERROR: HideItem"));
}

TEST(ShowItems, TableWithoutSelectionShowsOnlyItsHeaderRow) {
  CUmfrage survey;
  AddOptionQuestion(survey, u"A", 2);
  CItemTable* table = AddTable(survey, u"T", 3, 3);
  ASSERT_TRUE(table->SetShowItems(u"A"));
  // The labels at 3 and 6 are withheld together with the options of their rows.
  EXPECT_THAT(Visible(table), ElementsAre(1, 1, 1, 0, 0, 0, 0, 0, 0));
}

TEST(ShowItems, TableRowFollowsTheListedQuestionsChoice) {
  CUmfrage survey;
  CItemQuestion* a = AddOptionQuestion(survey, u"A", 2);
  CItemTable* table = AddTable(survey, u"T", 3, 3);
  Choice(a, 1)->SetSelected(true);
  ASSERT_TRUE(table->SetShowItems(u"A"));
  // Choice 1 on A brings back the whole of row 2, positions 6 to 8, label included.
  EXPECT_THAT(Visible(table), ElementsAre(1, 1, 1, 0, 0, 0, 1, 1, 1));
}

TEST(HideItems, TableCellsFollowTheirRowsChoice) {
  CUmfrage survey;
  CItemQuestion* a = AddOptionQuestion(survey, u"A", 2);
  CItemTable* table = AddTable(survey, u"T", 3, 3);
  Choice(a, 0)->SetSelected(true);
  ASSERT_TRUE(table->SetHideItems(u"A"));
  // Row 1 (positions 3..5) hides its options; labels and the header stay.
  EXPECT_THAT(Visible(table), ElementsAre(1, 1, 1, 1, 0, 0, 1, 1, 1));
}

// A listed question needs as many choices as the own page. For a listed table the two rules count
// differently: with 4 own choices, hiding accepts 5 rows, the header not counted, while showing
// accepts 4 rows.
TEST(HideItems, ListChecksCompareChoiceCounts) {
  struct Case {
    bool hide;
    int own_choices;
    const char* listed;  // "q<n>" question with n choices, "t<rows>" table
    bool ok;
    const char* message;
  } cases[] = {
      {true, 4, "q4", true, nullptr},
      {true, 4, "q3", false, "[SetHideItems Frage ungleich!] L"},
      {false, 4, "q5", false, "[SetShowItems Frage ungleich!] L"},
      {true, 4, "t5", true, nullptr},
      {true, 4, "t4", false, "[SetHideItems Tab ungleich!] L"},
      {false, 4, "t4", true, nullptr},
      {false, 4, "t5", false, "[SetShowItems Tab ungleich!] L"},
  };
  for (const Case& c : cases) {
    MessageRecorder messages;
    CUmfrage survey;
    std::string listed = c.listed;
    // The digits after the letter are the size, so "t5" gives 5 rows including the header.
    int n = std::stoi(listed.substr(1));
    if (listed[0] == 'q') {
      AddOptionQuestion(survey, u"L", n);
    } else {
      AddTable(survey, u"L", n, 2);
    }
    CItemQuestion* own = AddOptionQuestion(survey, u"Own", c.own_choices);
    EXPECT_EQ(c.hide ? own->SetHideItems(u"L") : own->SetShowItems(u"L"), c.ok) << c.listed;
    if (c.message) {
      EXPECT_THAT(messages.lines(), ElementsAre(c.message));
    } else {
      EXPECT_THAT(messages.lines(), IsEmpty());
    }
    EXPECT_EQ((c.hide ? own->GetHideItems() : own->GetShowItems()).size(), 1u);  // kept even on failure
  }
}

TEST(HideItems, EmptyListFails) {
  CUmfrage survey;
  CItemQuestion* own = AddOptionQuestion(survey, u"Own", 1);
  // A list of blanks counts as empty.
  EXPECT_FALSE(own->SetHideItems(u" "));
  EXPECT_FALSE(own->SetShowItems(u""));
}

TEST(SetHideItem, ByNumberAmongOptionsOrByQuotedName) {
  struct Case {
    const char16_t* argument;
    int hidden_position;  // -1: fails
  } cases[] = {{u"2", 2}, {u" \"first\" ", 0}, {u"'first'", 0}, {u"3", -1}, {u"nobody", -1}};
  // Numbers start at 0, so "2" is the last of three options and "3" is past the end. A name may
  // stand in single or double quotes, with blanks around them.
  for (const Case& c : cases) {
    MessageRecorder messages;
    CUmfrage survey;
    CItemQuestion* question = AddOptionQuestion(survey, u"Q", 3);
    question->GetItem(0, true)->SetName(u"first");
    EXPECT_EQ(question->SetHideItem(c.argument), c.hidden_position >= 0);
    for (int i = 0; i < 3; ++i) {
      // All three options are checked, so a failed call must hide none.
      EXPECT_EQ(question->GetItem(i, true)->IsHidden(), i == c.hidden_position) << Utf16ToUtf8(c.argument);
    }
    if (c.hidden_position < 0) {
      // "NQ" is the page id that AddPage forms from "N" and the name; the argument is repeated as
      // given.
      EXPECT_THAT(messages.lines(),
                  ElementsAre("[PXView] ERROR: SetHideItem NQ, '" + Utf16ToUtf8(c.argument) + "'"));
    }
  }
}

TEST(SetHideItem, NumberCountsCheckboxesWhenThereAreNoOptionsThenInputFields) {
  CUmfrage survey;
  CItemQuestion* boxes = AddPage<CItemQuestion>(survey, u"B");
  AddChild<CItemEdit>(boxes);
  CItemCheckbox* box = AddChild<CItemCheckbox>(boxes);
  // The input field comes first on the page, yet 0 means the checkbox: fields are numbered only
  // when there are neither options nor checkboxes.
  EXPECT_TRUE(boxes->SetHideItem(u"0"));
  EXPECT_TRUE(box->IsHidden());
  CItemQuestion* fields = AddPage<CItemQuestion>(survey, u"F");
  AddChild<CItemText>(fields);
  CItemEdit* field = AddChild<CItemEdit>(fields);
  EXPECT_TRUE(fields->SetItemCondition(u"0", u" return 1; "));
  // The condition is stored with its blanks, not trimmed.
  EXPECT_EQ(field->GetCondition(), u" return 1; ");
  // The index counts input fields alone, so the text in front is skipped and 1 finds nothing.
  EXPECT_TRUE(fields->HideInputField(0));
  EXPECT_TRUE(field->IsHidden());
  EXPECT_FALSE(fields->HideInputField(1));
}

TEST(TableRows, HideRowAndNoSaveRow) {
  CUmfrage survey;
  CItemTable* table = AddTable(survey, u"T", 3, 3);
  CItemQuestion* question = AddOptionQuestion(survey, u"Q", 2);
  // Row numbers include the header as row 0, and quotes are accepted. Row 2 begins at 2 * 3 = 6,
  // its label.
  EXPECT_TRUE(table->HideRow(u"'2'"));
  EXPECT_TRUE(table->GetItem(6, true)->IsHidden());
  // The three rows are 0 to 2.
  EXPECT_FALSE(table->HideRow(u"3"));
  EXPECT_FALSE(table->HideRow(u"x"));
  // A question has no rows, so the call fails even for a number its options would allow.
  EXPECT_FALSE(question->HideRow(u"1"));
  EXPECT_TRUE(table->NoSaveRow(u"1"));
  // Row 1 holds its options at 4 and 5, and both are taken out of saving.
  EXPECT_FALSE(table->GetItem(4, true)->IsSaved());
  EXPECT_FALSE(table->GetItem(5, true)->IsSaved());
  EXPECT_FALSE(table->NoSaveRow(u"0"));  // the header row holds only texts
}

TEST(RemoveSelection, ChangesOnlyCheckboxesButSucceedsForAnyNamedChild) {
  CUmfrage survey;
  CItemQuestion* question = AddPage<CItemQuestion>(survey, u"Q");
  CItemCheckbox* box = AddChild<CItemCheckbox>(question, u"none");
  AddChild<CItemOption>(question, u"opt");
  EXPECT_TRUE(question->RemoveSelection(u"none"));
  EXPECT_TRUE(box->GetRemoveSelection());
  // Success means only that a child of this name was found; an option is left as it is.
  EXPECT_TRUE(question->RemoveSelection(u"opt"));
  EXPECT_FALSE(question->RemoveSelection(u"nobody"));
}

}  // namespace
}  // namespace px
