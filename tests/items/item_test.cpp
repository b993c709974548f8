/*
 * Checks survey items through their setters and getters, mostly by running tables of cases or
 * sequences of steps and comparing the state after each. Items that need no surroundings are built
 * alone with a null parent. Where scripts, jumps or page lookups matter, helpers add pages and
 * children to a CUmfrage and hand back plain pointers, so the survey has to stay in scope while
 * these are used. Expected messages are caught by a MessageRecorder that must exist before the
 * call that reports. The tests share no items, but the screen resolution for tables is set
 * globally.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "items/item_helpers.h"
#include "platform/message.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;

TEST(ItemGetHide, ConditionDecidesOverTheHideFlag) {
  // With an empty condition the flag decides. Otherwise a result of 1 shows the item and the
  // results 0 and 2 hide it, whatever the flag says. The script that fails reports one message,
  // and the item, flagged hidden, stays hidden.
  struct Case {
    const char16_t* condition;
    bool hidden_flag;
    bool hidden;
    bool message;
  } cases[] = {
      {u"", true, true, false},          {u"", false, false, false},
      {u"return 1;", true, false, false}, {u"return 2;", false, true, false},
      {u"return 0;", false, true, false}, {u"return 1", true, true, true},  // no ";": the script fails
  };
  CUmfrage survey;
  CItemPage* page = AddPage<CItemPage>(survey, u"P");
  // One item passes through all cases, so a condition must fully replace the one before it.
  CItemText* item = AddChild<CItemText>(page);
  for (const Case& c : cases) {
    // A new recorder for each case, so the count below holds this case's messages alone.
    MessageRecorder messages;
    item->SetCondition(c.condition);
    item->SetHidden(c.hidden_flag);
    EXPECT_EQ(item->GetHide(&survey), c.hidden) << Utf16ToUtf8(c.condition);
    // Without a survey the condition is not consulted: "return 2;" with a cleared flag is hidden
    // for the survey but not here. This call must not add a message either.
    EXPECT_EQ(item->GetHide(nullptr), c.hidden_flag);
    EXPECT_EQ(messages.lines().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(messages.lines()[0], "[PXView] ERROR: CItem::GetHide");
    }
  }
}

TEST(ItemChangeKind, AllowsOnlyTheDocumentedChanges) {
  // Direction and steps matter: an edit field may become a voice field but not the reverse, and a
  // page becomes a table only by way of a question, not directly.
  struct Case {
    int from, to;
    bool allowed;
  } cases[] = {
      {kItemPage, kItemQuestion, true},  {kItemQuestion, kItemTable, true},
      {kItemEdit, kItemVoice, true},     {kItemEdit, kItemFoto, true},
      {kItemEdit, kItemVideo, true},     {kItemEdit, kItemTimer, true},
      {kItemPage, kItemTable, false},    {kItemCheckbox, kItemVoice, false},
      {kItemVoice, kItemEdit, false},    {kItemTable, kItemQuestion, false},
  };
  for (const Case& c : cases) {
    CItem item(nullptr, c.from);
    EXPECT_EQ(item.ChangeKind(c.to), c.allowed) << c.from << "->" << c.to;
    // A refused change must leave the kind as it was, not just return false.
    EXPECT_EQ(item.GetKind(), c.allowed ? c.to : c.from);
  }
}

TEST(ItemChangeKind, TimerBecomesVisibleOtherKindsKeepTheFlag) {
  CItemEdit timer(nullptr), voice(nullptr);
  timer.SetHidden(true);
  voice.SetHidden(true);
  // Becoming a timer clears the hidden flag, while the change to voice below leaves it set.
  timer.ChangeKind(kItemTimer);
  voice.ChangeKind(kItemVoice);
  EXPECT_FALSE(timer.IsHidden());
  EXPECT_TRUE(voice.IsHidden());
}

TEST(ItemPage, NumberingNamesOnlyUnnamedPages) {
  CItemPage named(nullptr), unnamed(nullptr);
  named.SetName(u"Start");
  // The name is given before the number here, and numbering must not replace it. The unnamed page
  // gets "Q" and its number instead.
  named.SetNumber(3);
  unnamed.SetNumber(3);
  EXPECT_EQ(named.GetName(), u"Start");
  EXPECT_EQ(unnamed.GetName(), u"Q3");
  EXPECT_EQ(unnamed.GetNumber(), 3);
}

TEST(ItemEdit, NumericFieldKeepsNumberAndTextInStep) {
  // The leading integer counts and the text is reported back from it: "42abc" gives 42 and "42".
  // Text without a number becomes 0, but empty text gives NONE_VALUE and stays empty, so no answer
  // can be told from zero.
  struct Case {
    const char16_t* text;
    int number;
    const char16_t* reported;
  } cases[] = {{u"", NONE_VALUE, u""}, {u"42abc", 42, u"42"}, {u"  -7", -7, u"-7"}, {u"x", 0, u"0"}};
  for (const Case& c : cases) {
    CItemEdit edit(nullptr);
    // Set before the text, so that the text is already taken as a number when it arrives.
    edit.SetNumeric(true);
    edit.SetTextValue(c.text);
    EXPECT_EQ(edit.GetNumberValue(), c.number) << Utf16ToUtf8(c.text);
    EXPECT_EQ(edit.GetTextValue(), c.reported);
  }
}

TEST(ItemEdit, MediaFieldsAcceptLongTexts) {
  CItemEdit edit(nullptr);
  edit.SetMaxChars(10);
  EXPECT_EQ(edit.GetMaxChars(), 10);
  // The change itself raises the limit from 10 to 9999. The timer below shows that not every
  // change of kind does so.
  edit.ChangeKind(kItemFoto);
  EXPECT_EQ(edit.GetMaxChars(), 9999);
  CItemEdit timer(nullptr);
  timer.SetMaxChars(10);
  timer.ChangeKind(kItemTimer);
  EXPECT_EQ(timer.GetMaxChars(), 10);
}

TEST(ItemText, SetTextTrimsNameAndConditionStayAsGiven) {
  CItemText text(nullptr);
  // Spaces and the line ending go at both ends. The name set next keeps its spaces, so code
  // comparing names has to trim for itself.
  text.SetText(u"  Hallo \r\n");
  text.SetName(u" a ");
  EXPECT_EQ(text.GetText(), u"Hallo");
  EXPECT_EQ(text.GetName(), u" a ");
  EXPECT_FALSE(text.IsSaved());
  EXPECT_EQ(text.GetFontSize(), 14);
  EXPECT_EQ(CItemPage(nullptr).GetFontSize(), 18);
}

// Name, condition and jump by name live apart from the item, in parts only
// items with one allocate: each is kept, replaced and emptied on its own,
// in any order, and an empty value leaves the others as they were.
TEST(ItemRareParts, NameConditionAndJumpNameAreSetAndClearedIndependently) {
  // The values double as indexes into the expected strings below.
  enum Part { kName, kCondition, kJump };
  struct Step {
    Part part;
    const char16_t* value;
  };
  // Covers a single part, clearing parts that were never set, clearing one while another stays,
  // and replacing a value already there.
  const std::vector<std::vector<Step>> cases = {
      {{kName, u"n"}},
      {{kCondition, u"c"}},
      {{kJump, u"j"}},
      {{kCondition, u""}, {kName, u""}, {kJump, u""}},
      {{kCondition, u"c"}, {kName, u"n"}, {kCondition, u""}},
      {{kJump, u"j"}, {kName, u"n"}, {kName, u""}, {kCondition, u"c"}},
      {{kName, u"n"}, {kJump, u"j"}, {kJump, u"k"}, {kCondition, u"c"}, {kName, u"m"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    CItemText item(nullptr);
    std::u16string expected[3];
    for (const Step& step : cases[i]) {
      // Updated along with the item, so all three getters can be compared after every step,
      // including the two parts not touched.
      expected[step.part] = step.value;
      if (step.part == kName) item.SetName(step.value);
      if (step.part == kCondition) item.SetCondition(step.value);
      if (step.part == kJump) item.SetNextPageName(step.value);
      EXPECT_EQ(item.GetName(), expected[kName]) << i;
      EXPECT_EQ(item.GetCondition(), expected[kCondition]) << i;
      EXPECT_EQ(item.GetNextPageName(), expected[kJump]) << i;
    }
  }
}

// A checkbox's and an input field's flags share one word with the item's
// own: each is set and cleared without touching another.
TEST(ItemFlags, EachFlagIsSetAndClearedAlone) {
  CItemCheckbox box(nullptr);
  CItemEdit edit(nullptr);
  struct Flag {
    const char* name;
    std::function<bool()> get;
    std::function<void(bool)> set;
  };
  // The order must match the expected values below, since both are addressed by the same index.
  // The lambdas refer to the two items above, which therefore have to outlive the list.
  const std::vector<Flag> flags = {
      {"box hidden", [&] { return box.IsHidden(); }, [&](bool on) { box.SetHidden(on); }},
      {"box shown", [&] { return box.IsShown(); }, [&](bool on) { box.SetShown(on); }},
      {"box saved", [&] { return box.IsSaved(); }, [&](bool on) { box.SetSaved(on); }},
      {"box selected", [&] { return box.IsSelected(); }, [&](bool on) { box.SetSelected(on); }},
      {"box removes", [&] { return box.GetRemoveSelection(); }, [&](bool on) { box.SetRemoveSelection(on); }},
      {"edit hidden", [&] { return edit.IsHidden(); }, [&](bool on) { edit.SetHidden(on); }},
      {"edit shown", [&] { return edit.IsShown(); }, [&](bool on) { edit.SetShown(on); }},
      {"edit saved", [&] { return edit.IsSaved(); }, [&](bool on) { edit.SetSaved(on); }},
      {"edit numeric", [&] { return edit.IsNumeric(); }, [&](bool on) { edit.SetNumeric(on); }},
      {"edit duty", [&] { return edit.GetDuty(); }, [&](bool on) { edit.SetDuty(on); }},
  };
  // The state of new items: both start shown and saved, with the other flags off.
  std::vector<bool> expected = {false, true, true, false, false, false, true, true, false, false};
  // Kept outside the table because it is switched on through SetArea and has no plain setter here.
  bool multi_line = false;
  auto expect_all = [&](const std::string& step) {
    for (size_t f = 0; f < flags.size(); ++f) EXPECT_EQ(flags[f].get(), expected[f]) << flags[f].name << " " << step;
    EXPECT_EQ(edit.IsMultiLine(), multi_line) << step;
  };
  expect_all("new");
  std::mt19937 random(5);
  for (int step = 0; step < 200; ++step) {
    // The first 100 steps show that no flag setter turns multi-line on by accident, the other 100
    // that none turns it off.
    if (step == 100) {
      edit.SetArea(3, 2);
      multi_line = true;
    }
    const size_t f = random() % flags.size();
    const bool on = random() % 2 == 1;
    flags[f].set(on);
    expected[f] = on;
    expect_all(std::to_string(step) + ": " + flags[f].name);
  }
}

// A text size is kept as given, however large (a project file may hold any
// number), and independently of the condition and jump kept beside it.
TEST(ItemFontSize, EveryNumberIsKeptAsGiven) {
  CItemText item(nullptr);
  // The values step across the limits of a 16-bit number and of int, then return to ordinary
  // sizes, so storage that is narrower or kept elsewhere for large values would be caught in both
  // directions.
  for (int size : {14, 0, -1, 32767, 32768, -32767, -32768, -32769, INT_MAX, INT_MIN, 18, 40000, 14}) {
    item.SetFontSize(size);
    EXPECT_EQ(item.GetFontSize(), size);
    // Odd sizes set a condition and even ones clear it: 32767 sets it, 32768 clears it. Negative
    // odd sizes count as odd too, since -1 % 2 is -1 and not zero.
    item.SetCondition(size % 2 ? u"return 1;" : u"");
    EXPECT_EQ(item.GetFontSize(), size);
    EXPECT_EQ(item.GetCondition(), size % 2 ? u"return 1;" : u"");
    EXPECT_EQ(item.GetNextPageName(), u"");
  }
}

TEST(ItemPage, RandomRowsAndRowOrderAreSetAndClearedIndependently) {
  // Each step is applied to the page and to the expected values together. A fixed count may be
  // given without random rows and must still be kept.
  enum Step { kRandom, kNotRandom, kNotRandomButFixed, kShown, kKept, kNoneShown };
  const std::vector<std::vector<Step>> cases = {
      {kNotRandom, kNoneShown},
      {kRandom, kNotRandom},
      {kNotRandomButFixed},
      {kKept, kShown, kNoneShown},
      {kRandom, kKept, kNotRandom, kShown},
      {kShown, kRandom, kNoneShown, kKept},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    CItemPage page(nullptr);
    bool random = false;
    int fixed = 0;
    std::vector<int> shown;
    bool kept = false;
    for (Step step : cases[i]) {
      // The assignments inside the call update the expected values and pass them on in one go.
      if (step == kRandom) page.SetRandomRows(random = true, fixed = 2);
      if (step == kNotRandom) page.SetRandomRows(random = false, fixed = 0);
      if (step == kNotRandomButFixed) page.SetRandomRows(random = false, fixed = 3);
      // The comma makes both assignments depend on the if. Setting an order ends the keeping that
      // KeepShownRowOrder starts, and so does setting an empty one.
      if (step == kShown) page.SetShownRowOrder(shown = {2, 0, 1}), kept = false;
      if (step == kKept) page.KeepShownRowOrder(shown = {1, 0}), kept = true;
      if (step == kNoneShown) page.SetShownRowOrder(shown = {}), kept = false;
      EXPECT_EQ(page.GetRandomRows(), random) << i;
      EXPECT_EQ(page.GetFixedCount(), fixed) << i;
      EXPECT_EQ(page.GetShownRowOrder(), shown) << i;
      EXPECT_EQ(page.KeepsShownRowOrder(), kept) << i;
    }
  }
}

TEST(QuestionNextIndex, SelectedOptionJumpsElseOwnTargetMinusOne) {
  // The option's target is used unchanged, so 3 gives 3. The question's own target is lowered by
  // one when positive, so 5 gives 4, while 0 and -1 stay as they are. An option that is not
  // selected has no say: 3 and 5 then give 4.
  struct Case {
    int option_target;  // -1 = none
    int own_target;
    bool selected;
    int expected;
  } cases[] = {
      {3, 5, true, 3}, {-1, 5, true, 4}, {-1, 0, true, 0}, {-1, -1, true, -1}, {3, 5, false, 4},
  };
  for (const Case& c : cases) {
    CUmfrage survey;
    CItemQuestion* question = AddOptionQuestion(survey, u"Q", 2);
    Choice(question, 1)->SetNextPageIndex(c.option_target);
    Choice(question, 1)->SetSelected(c.selected);
    question->SetNextPageIndex(c.own_target);
    EXPECT_EQ(question->GetNextIndex(), c.expected) << c.option_target << " " << c.own_target;
  }
}

TEST(QuestionNextIndex, FailingCheckIgnoresTheOptionsJump) {
  CUmfrage survey;
  CItemQuestion* question = AddOptionQuestion(survey, u"Q", 2);
  Choice(question, 1)->SetMinMax(2, 0);  // the last option sets the minimum: Check gives 1
  // One selection is less than the minimum of two, so the check fails. The option's 7 is then
  // ignored and the question's own 3 gives 2.
  Choice(question, 0)->SetSelected(true);
  Choice(question, 0)->SetNextPageIndex(7);
  question->SetNextPageIndex(3);
  EXPECT_EQ(question->GetNextIndex(), 2);
}

TEST(ItemNextIndex, LeafResolvesItsPageNameOnceAndWarnsForAMissingOne) {
  MessageRecorder messages;
  CUmfrage survey;
  AddPage<CItemPage>(survey, u"A");
  AddPage<CItemPage>(survey, u"B");
  CItemQuestion* question = AddOptionQuestion(survey, u"Q", 2);
  // Pages are counted from 0 in the order they were added, so B resolves to 1.
  Choice(question, 0)->SetNextPageName(u"B");
  Choice(question, 1)->SetNextPageName(u"Nowhere");
  EXPECT_EQ(Choice(question, 0)->GetNextIndex(), 1);
  survey.pages()[1]->SetNumber(9);  // cached: not looked up again
  EXPECT_EQ(Choice(question, 0)->GetNextIndex(), 1);
  EXPECT_EQ(Choice(question, 1)->GetNextIndex(), -1);
  // A single line over all the calls above: the names that were found report nothing.
  EXPECT_THAT(messages.lines(), ElementsAre("[GetPagePerValuename] Nowhere"));
  // A page with neither a target nor a name to jump to gives -1 and no message.
  EXPECT_EQ(survey.GetPage(0)->GetNextIndex(), -1);
}

TEST(ItemPage, GetNthOfKindAndFindItemByName) {
  CUmfrage survey;
  CItemQuestion* question = AddPage<CItemQuestion>(survey, u"Q");
  // A child of another kind in front: counting options must skip it, so option 0 is the second
  // child.
  AddChild<CItemText>(question, u"intro");
  CItemOption* first = AddChild<CItemOption>(question, u"yes");
  CItemOption* second = AddChild<CItemOption>(question);
  EXPECT_EQ(question->GetNthOfKind(kItemOption, 0), first);
  EXPECT_EQ(question->GetNthOfKind(kItemOption, 1), second);
  EXPECT_EQ(question->GetNthOfKind(kItemOption, 2), nullptr);
  EXPECT_EQ(question->GetNthOfKind(14, 0), nullptr);
  // The name asked for is trimmed before it is compared.
  EXPECT_EQ(question->FindItemByName(u"  yes "), first);
  EXPECT_EQ(question->FindItemByName(u""), nullptr);  // unnamed children are never found
  // Three children have the indexes 0 to 2, so 3 is just past the end and gives null.
  EXPECT_EQ(question->GetItem(3), nullptr);
}

TEST(ItemPage, ClearUnshownAnswersClearsOnlyUnshownAnswers) {
  CItemPage page(nullptr);
  auto* shown = AddChild<CItemCheckbox>(&page);
  auto* unshown = AddChild<CItemCheckbox>(&page);
  auto* number = AddChild<CItemEdit>(&page);
  auto* text = AddChild<CItemEdit>(&page);
  shown->SetSelected(true);
  unshown->SetSelected(true);
  // The answer is set first, then the item is marked as not shown. Marking alone does not clear
  // it: that is left to ClearUnshownAnswers.
  unshown->SetShown(false);
  number->SetNumeric(true);
  number->SetNumberValue(5);
  number->SetShown(false);
  text->SetTextValue(u"abc");
  text->SetShown(false);
  page.ClearUnshownAnswers();
  EXPECT_TRUE(shown->IsSelected());
  EXPECT_FALSE(unshown->IsSelected());
  // A numeric field is emptied to NONE_VALUE, not to 0, which would pass for an answer.
  EXPECT_EQ(number->GetNumberValue(), NONE_VALUE);
  EXPECT_EQ(text->GetTextValue(), u"");
}

// A clock question keeps its stopwatch's times in hidden fields: laying the
// page out again must not take them; elsewhere such names are no exception.
TEST(ItemPage, ClearUnshownAnswersKeepsTheTimesOfAStopwatch) {
  for (bool stopwatch : {true, false}) {
    CItemPage page(nullptr);
    auto* sec = AddChild<CItemEdit>(&page);
    sec->SetName(u"sec");
    // The one difference between the two passes: the timer field on the page is what makes the
    // times worth keeping.
    if (stopwatch) sec->ChangeKind(kItemTimer);
    sec->SetTextValue(u"12");
    std::vector<CItemEdit*> times;
    for (const char16_t* name : {u"Start", u"Ende"}) {
      times.push_back(AddChild<CItemEdit>(&page));
      times.back()->SetName(name);
      times.back()->SetTextValue(u"10:00:00");
      times.back()->SetHidden(true);
      times.back()->SetShown(false);
    }
    auto* other = AddChild<CItemEdit>(&page);
    other->SetTextValue(u"abc");
    other->SetShown(false);
    page.ClearUnshownAnswers();
    // The same two fields keep their times beside a timer and lose them without one.
    for (CItemEdit* time : times) EXPECT_EQ(time->GetTextValue(), stopwatch ? u"10:00:00" : u"") << stopwatch;
    // Cleared in both passes, so a stopwatch does not shield other fields on its page.
    EXPECT_EQ(other->GetTextValue(), u"");
  }
}

TEST(ItemText, CopyOfAPageTextForAMergedScreen) {
  CItemPage page(nullptr);
  page.SetText(u"Heading");
  page.SetId(u"N4");
  page.SetNextPageIndex(2);
  // The copy takes text, font size and jump target from the page: 18 is a page's default size,
  // where a text of its own would have 14. Its id gets a suffix, so it differs from the page's.
  CItemText copy(&page, page);
  EXPECT_EQ(copy.GetKind(), kItemText);
  EXPECT_EQ(copy.GetText(), u"Heading");
  EXPECT_EQ(copy.GetId(), u"N4_cpy");
  EXPECT_DOUBLE_EQ(copy.GetDisplayOrder(), 0.1);
  EXPECT_EQ(copy.GetFontSize(), 18);
  EXPECT_EQ(copy.GetStoredNextIndex(), 2);
  EXPECT_EQ(copy.GetParent(), &page);
}

TEST(ItemPage, SortChildrenIsStableAndTreatsNonNumbersAsZero) {
  CItemPage page(nullptr);
  // With non-numbers as 0, the children a to f have the orders 2, 0, 1, 0, 0.5 and 1. Equal orders
  // keep their sequence, b before d and c before f, which gives "bdecfa". Comparing NaN directly
  // would not give a valid ordering for a sort.
  double orders[] = {2, std::nan(""), 1, std::nan(""), 0.5, 1};
  for (int i = 0; i < 6; ++i) {
    CItemText* text = AddChild<CItemText>(&page);
    text->SetDisplayOrder(orders[i]);
    text->SetText(std::u16string(1, u'a' + i));
  }
  page.SortChildren();
  std::u16string order;
  for (int i = 0; i < page.GetChildCount(); ++i) order += page.GetItem(i, true)->GetText();
  EXPECT_EQ(order, u"bdecfa");
}

TEST(PageNameList, EmptyPiecesStayExceptTheLast) {
  std::vector<std::u16string> list;
  // Splitting at the commas gives "", "a ", "", "b" and "". The last empty piece is dropped and
  // the rest are trimmed, which leaves four.
  EXPECT_EQ(AppendPageNames(list, u",a ,,b,"), 4);
  EXPECT_THAT(list, ElementsAre(u"", u"a", u"", u"b"));
  // The result is the length of the whole list, not the number added: empty input adds nothing and
  // still returns 4.
  EXPECT_EQ(AppendPageNames(list, u""), 4);
}

TEST(TableItem, CellsColumnWidthAndNamedRows) {
  CUmfrage survey;
  CItemTable* table = AddTable(survey, u"T", 3, 3);
  // Children lie row by row, so with three columns child 3 starts row 1, and the cell in row r and
  // column c is child 3 * r + c. Naming this first child names the row.
  table->GetItem(3, true)->SetName(u"row1");
  EXPECT_EQ(table->GetCell(0, 1), nullptr);  // header text
  EXPECT_EQ(table->GetCell(1, 1), table->GetItem(4, true));
  EXPECT_EQ(table->GetCell(3, 1), nullptr);
  EXPECT_EQ(table->GetCellOfNamedRow(u" row1 ", 2), table->GetItem(5, true));
  // Columns run from 0 to 2, so 3 is outside even though the row is found.
  EXPECT_EQ(table->GetCellOfNamedRow(u"row1", 3), nullptr);
  int width = table->GetColumnWidth();
  // A raise must be a real increase: the same width is refused here, and a smaller one further
  // down after the width has grown by 10.
  EXPECT_FALSE(table->RaiseColumnWidth(width));
  EXPECT_FALSE(table->HasGivenColumnWidth());  // a refused raise sets nothing
  EXPECT_TRUE(table->RaiseColumnWidth(width + 10));
  EXPECT_TRUE(table->HasGivenColumnWidth());
  EXPECT_FALSE(table->RaiseColumnWidth(width + 5));
  EXPECT_EQ(table->GetColumnWidth(), width + 10);
}

TEST(TableItem, ColumnWidthFollowsTheScreen) {
  // The resolution applies to tables in general, not to one object, so it is set before each
  // temporary table is made and asked for its width.
  SetTableScreenDpi(192);
  EXPECT_EQ(CItemTable(nullptr).GetColumnWidth(), 36);
  // A resolution of zero is accepted and gives a width of 0.
  SetTableScreenDpi(0);
  EXPECT_EQ(CItemTable(nullptr).GetColumnWidth(), 0);
}

}  // namespace
}  // namespace px
