// The six built-in functions through scripts, against answers.csv: the
// question opts (options yes, no), boxes (checkboxes; the third is named
// extra), fields (a text field, numeric age and kids), the table grid (3 x 3;
// the second data row's label is named rowtwo) and the text page end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/settings_keys.h"
#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_table.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "survey/logic_fixture.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAreArray;

// One script with the value it returns and the message lines it leaves, in order.
struct BuiltinCase {
  const char* script;
  int result;
  std::vector<std::string> messages;
};

// Each case gets a new fixture, so a box ticked by one SetCheck script is not seen by the next.
class Builtins : public ::testing::TestWithParam<BuiltinCase> {
 protected:
  void SetUp() override {
    SetSettingsStore(&settings_);
    // The count is stored under the survey's name, here answers, and is what GetSurveyCount
    // returns below.
    settings_.WriteInt(kSectionSurvey, u"answers", 3);
    ASSERT_TRUE(s_.Load("answers.csv", ""));
    // Built-ins that read or set answers search the visited pages only, so the whole survey is
    // walked through first.
    for (int i = 0; i < s_.survey.GetPageCount(); ++i) ASSERT_NE(s_.survey.NextPage(), nullptr);
    // The tables below rely on these answers: opts 1, boxes 0 and 2, age 42, and the cells in row
    // 1, column 2 and row 2, column 1. The field kids stays empty for the GetValue cases.
    Choice(u"opts", 1)->SetSelected(true);
    Choice(u"boxes", 0)->SetSelected(true);
    Choice(u"boxes", 2)->SetSelected(true);
    static_cast<CItemEdit*>(Page(u"fields")->GetItem(1, true))->SetTextValue(u"42");
    grid()->GetCell(1, 2)->SetSelected(true);
    grid()->GetCell(2, 1)->SetSelected(true);
  }
  // Takes the store away before settings_ is destroyed, so no pointer to a dead member is left
  // behind.
  void TearDown() override { SetSettingsStore(nullptr); }

  CItemPage* Page(const std::u16string& name) { return s_.survey.FindPageByName(name); }
  CItemChoice* Choice(const std::u16string& page, int position) {
    return AsChoice(Page(page)->GetItem(position, true));
  }
  // The static_cast checks nothing; it holds because the page grid is a table in answers.csv.
  CItemTable* grid() { return static_cast<CItemTable*>(Page(u"grid")); }

  MemorySettingsStore settings_;
  LogicSurvey s_;
};

TEST_P(Builtins, ReadTheAnswersOfVisitedPages) {
  const BuiltinCase& c = GetParam();
  MessageRecorder messages;
  int result = 0;
  // RunScript succeeds even when a built-in fails; the failure shows in the result -1 and, for
  // some functions, in a message.
  ASSERT_TRUE(s_.survey.RunScript(Utf8ToUtf16(c.script), &result)) << c.script;
  EXPECT_EQ(result, c.result) << c.script;
  EXPECT_THAT(messages.lines(), ElementsAreArray(c.messages)) << c.script;
}

// The messages name the function but not the bad argument, so one text serves the failure rows of
// a function.
const std::vector<std::string> kGetCheckError = {"[PXView] ERROR: GetCheck"};
const std::vector<std::string> kSetCheckError = {"[PXView] ERROR: SetCheck"};
const std::vector<std::string> kRowCheckError = {"[PXView] ERROR: GetRowCheck"};

// The letter must fit the kind of answer: o for the options of opts, c for the checkboxes of
// boxes, in lower case and alone, so O and oo fail. Positions count from 0, so 2 is past the two
// options of opts. An answer's name may stand without quotes, and blanks around it are dropped,
// but the page name needs its quotes.
INSTANTIATE_TEST_SUITE_P(
    GetCheck, Builtins,
    ::testing::Values(BuiltinCase{"return GetCheck('opts', o, 1);", 1, {}},
                      BuiltinCase{"return GetCheck('opts', o, 0);", 0, {}},
                      BuiltinCase{"return GetCheck('opts',o,1);", 1, {}},
                      BuiltinCase{"return GetCheck( 'opts' ,  o ,1 );", 1, {}},
                      BuiltinCase{"return GetCheck('boxes', c, 2);", 1, {}},
                      BuiltinCase{"return GetCheck('boxes', c, 1);", 0, {}},
                      BuiltinCase{"return GetCheck('opts', 'no');", 1, {}},
                      BuiltinCase{"return GetCheck('opts', yes);", 0, {}},
                      BuiltinCase{"return GetCheck('boxes', ' extra ');", 1, {}},
                      BuiltinCase{"return GetCheck('opts', o, 1) + 1;", 2, {}},
                      // Failures: the message, and the script goes on with -1.
                      BuiltinCase{"return GetCheck('opts', c, 0);", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck('opts', O, 1);", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck('opts', oo, 1);", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck('opts', o, 2);", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck('opts', o, -1);", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck('opts', maybe);", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck('fields', 'age');", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck('nowhere', o, 0);", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck(opts, o, 1);", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck('opts, o, 1);", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck('opts');", -1, kGetCheckError},
                      BuiltinCase{"return GetCheck();", -1, kGetCheckError}));

// A successful call returns 1. Its effect is read back by a GetCheck in the same script: after
// option 0 of opts is set, option 1 from SetUp is still selected, hence 1 + 1 = 2. The if (0) row
// shows that a skipped call changes nothing.
INSTANTIATE_TEST_SUITE_P(
    SetCheck, Builtins,
    ::testing::Values(BuiltinCase{"return SetCheck('boxes', c, 1);", 1, {}},
                      BuiltinCase{"SetCheck('boxes', c, 1); return GetCheck('boxes', c, 1);", 1, {}},
                      BuiltinCase{"SetCheck('boxes', 'extra'); return GetCheck('boxes', c, 2);", 1, {}},
                      // Other answers are not touched, even of a single choice.
                      BuiltinCase{"SetCheck('opts', o, 0); return GetCheck('opts', o, 0) + GetCheck('opts', o, 1);",
                                  2, {}},
                      BuiltinCase{"if (0) SetCheck('boxes', c, 1); return GetCheck('boxes', c, 1);", 0, {}},
                      BuiltinCase{"return SetCheck('boxes', c, 9);", -1, kSetCheckError},
                      BuiltinCase{"return SetCheck('boxes', x, 0);", -1, kSetCheckError},
                      BuiltinCase{"return SetCheck('fields', 'age');", -1, kSetCheckError}));

// Row and column count from 0 and include the header row and the label column, so the answers of
// the 3 x 3 grid lie at 1 and 2 each way. The name rowtwo stands for row 2: ('rowtwo', 1) reads
// the same cell as (2, 1), which SetUp selected.
INSTANTIATE_TEST_SUITE_P(
    GetRowCheck, Builtins,
    ::testing::Values(BuiltinCase{"return GetRowCheck('grid', 1, 2);", 1, {}},
                      BuiltinCase{"return GetRowCheck('grid', 1, 1);", 0, {}},
                      BuiltinCase{"return GetRowCheck('grid',2,1);", 1, {}},
                      BuiltinCase{"return GetRowCheck('grid', 'rowtwo', 1);", 1, {}},
                      BuiltinCase{"return GetRowCheck('grid', 'rowtwo', 2);", 0, {}},
                      BuiltinCase{"return GetRowCheck('grid','rowtwo',1);", 1, {}},
                      BuiltinCase{"return GetRowCheck('grid', 0, 1);", -1, kRowCheckError},  // header text
                      BuiltinCase{"return GetRowCheck('grid', 1, 0);", -1, kRowCheckError},  // row label
                      BuiltinCase{"return GetRowCheck('grid', 3, 1);", -1, kRowCheckError},
                      BuiltinCase{"return GetRowCheck('grid', 1, 3);", -1, kRowCheckError},
                      BuiltinCase{"return GetRowCheck('grid', -1, 1);", -1, kRowCheckError},
                      BuiltinCase{"return GetRowCheck('grid', 'rowtwo', 3);", -1, kRowCheckError},
                      BuiltinCase{"return GetRowCheck('grid', 'rowthree', 1);", -1, kRowCheckError},
                      BuiltinCase{"return GetRowCheck('opts', 1, 1);", -1, kRowCheckError},  // not a table
                      BuiltinCase{"return GetRowCheck('grid', 1);", -1, kRowCheckError},
                      BuiltinCase{"return GetRowCheck(grid, 1, 2);", -1, kRowCheckError}));

// What GetValue gives for a numeric field without an answer, such as kids here.
constexpr int kNone = NONE_VALUE;

// Unlike in GetCheck, the page name may stand without quotes, but a blank after the closing quote
// becomes part of it and the page is not found. In a field name blanks are removed even inside, so
// ' ag e' finds age.
INSTANTIATE_TEST_SUITE_P(
    GetValue, Builtins,
    ::testing::Values(BuiltinCase{"return GetValue('fields', 1);", 42, {}},
                      BuiltinCase{"return GetValue('fields', 2);", kNone, {}},
                      BuiltinCase{"return GetValue('fields', 'age');", 42, {}},
                      BuiltinCase{"return GetValue('fields', ' ag e');", 42, {}},  // blanks go
                      BuiltinCase{"return GetValue('fields', 'kids');", kNone, {}},
                      BuiltinCase{"return GetValue(fields, 1);", 42, {}},
                      // No message for any failure.
                      BuiltinCase{"return GetValue('fields' , 1);", -1, {}},  // the name keeps its blank
                      BuiltinCase{"return GetValue('fields', 3);", -1, {}},
                      BuiltinCase{"return GetValue('opts', 'yes');", -1, {}},
                      BuiltinCase{"return GetValue('nowhere', 0);", -1, {}},
                      BuiltinCase{"return GetValue(, 1);", -1, {}},
                      BuiltinCase{"return GetValue('fields');", -1, {}}));

// Page numbers count from 1: opts, boxes, fields, grid, end, so grid is 4. A blank before the name
// is passed over, one after it is kept, as the end of the message shows. GetSurveyCount takes no
// notice of its argument and returns the 3 stored in SetUp, so adding 1 gives 4.
INSTANTIATE_TEST_SUITE_P(
    GetPageNrAndSurveyCount, Builtins,
    ::testing::Values(BuiltinCase{"return GetPageNr('grid');", 4, {}},
                      BuiltinCase{"return GetPageNr( 'grid');", 4, {}},
                      BuiltinCase{"return GetPageNr(grid);", 4, {}},
                      BuiltinCase{"return GetPageNr('grid' );", -1, {"[GetPagePerValuename] grid "}},
                      BuiltinCase{"return GetPageNr('nowhere');", -1, {"[GetPagePerValuename] nowhere"}},
                      BuiltinCase{"return GetSurveyCount();", 3, {}},
                      BuiltinCase{"return GetSurveyCount(anything)+1;", 4, {}}));

// Answers are looked up among the visited pages only; page numbers among all.
TEST(BuiltinsBeforeAVisit, OnlyVisitedPagesAnswer) {
  MessageRecorder messages;
  LogicSurvey s;
  ASSERT_TRUE(s.Load("answers.csv", ""));
  // One step visits opts alone; the other pages exist but are not yet visited.
  ASSERT_NE(s.survey.NextPage(), nullptr);  // opts
  const struct {
    const char* script;
    int result;
  } cases[] = {
      {"return GetCheck('opts', o, 0);", 0},       {"return GetCheck('boxes', c, 0);", -1},
      {"return SetCheck('boxes', c, 0);", -1},     {"return GetValue('fields', 1);", -1},
      {"return GetRowCheck('grid', 1, 1);", -1},   {"return GetPageNr('grid');", 4},
  };
  for (const auto& c : cases) {
    int result = 0;
    ASSERT_TRUE(s.survey.RunScript(Utf8ToUtf16(c.script), &result));
    EXPECT_EQ(result, c.result) << c.script;
  }
  // Four calls gave -1 but three messages appear, since GetValue fails silently.
  EXPECT_THAT(messages.lines(), ElementsAreArray({"[PXView] ERROR: GetCheck", "[PXView] ERROR: SetCheck",
                                                  "[PXView] ERROR: GetRowCheck"}));
}

TEST(BuiltinsBeforeAVisit, ScriptErrorsStillFailTheRun) {
  MessageRecorder messages;
  CUmfrage survey;
  int result = 0;
  // An unknown function and a missing semicolon are errors of the script itself, so the run fails;
  // a known built-in with bad arguments would merely give -1.
  EXPECT_FALSE(survey.RunScript(u"return GetAnswer('x');", &result));
  EXPECT_FALSE(survey.RunScript(u"return GetCheck('x', o, 0)", &result));
}

}  // namespace
}  // namespace px
