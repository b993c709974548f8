#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/message.h"
#include "survey/umfrage.h"
#include "presentation/ui_text.h"
#include "survey/survey_fixture.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAreArray;

struct LoadCase {
  const char* file;
  bool loads;
  std::vector<std::string> messages;  // "{file}" stands for the fixture's path
  std::vector<std::string> outline;  // "<number> <name>" and "position <name>"
};

class SurveyLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SurveyLoad, LoadsPagesOrFailsWithTheNodesMessage) {
  const LoadCase& c = GetParam();
  MessageRecorder messages;
  CUmfrage survey;
  bool logic_found = true;
  EXPECT_EQ(survey.Open(SurveyFixture(c.file), &logic_found), c.loads);
  EXPECT_FALSE(logic_found);
  std::vector<std::string> expected = c.messages;
  for (std::string& line : expected) {
    size_t at = line.find("{file}");
    if (at != std::string::npos) line.replace(at, 6, Utf16ToUtf8(SurveyFixture(c.file)));
  }
  EXPECT_THAT(messages.lines(), ElementsAreArray(expected));
  EXPECT_THAT(Outline(survey), ElementsAreArray(c.outline));
  EXPECT_EQ(survey.GetPath().empty(), !c.loads);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SurveyLoad,
    ::testing::Values(
        // Display order first (0,5 < 1), equal orders keep NODE_ID order (N2 before N10).
        LoadCase{"page_order.csv", true, {}, {"1 one", "2 two", "3 ten"}},
        // The second and third node continue the first one's screen: one page remains.
        LoadCase{"screen_merge.csv", true, {}, {"1 c", "2 Q2"}},
        LoadCase{"page_kind_5.csv", false,
                 {"[PXView] Unbekannter Pagetyp!\\n\\n Node: N7\\n Page: 5\\n DECISION: 1"}, {}},
        LoadCase{"page_kind_3_2.csv", false,
                 {"[PXView] Unbekannter Pagetyp!\\n\\n Node: N1\\n Page: 3\\n DECISION: 2"}, {}},
        LoadCase{"page_kind_4_1.csv", false,
                 {"[PXView] Unbekannter Pagetyp!\\n\\n Node: N1\\n Page: 4\\n DECISION: 1"}, {}},
        LoadCase{"answer_count.csv", false, {"[ERROR: geschlossene Frage] N1"}, {}},
        LoadCase{"choice_bad_field.csv", false, {"[ERROR: geschlossene Frage] N1"}, {}},
        LoadCase{"picture_last.csv", false, {"[ERROR: geschlossene Frage] N1"}, {}},
        LoadCase{"clock_two_fields.csv", false, {"[ERROR: Edit Text] N1"}, {}},
        LoadCase{"foto_without_field.csv", false, {"[ERROR: Edit Text] N1"}, {}},
        LoadCase{"table_no_anchor.csv", false, {"[ERROR: Tabelle] N1"}, {}},
        // The keys come from the second data row: only that survey's rows exist.
        LoadCase{"second_row_survey.csv", true, {}, {"1 mine"}},
        // No top-level row with the survey's keys: fails, saying so.
        LoadCase{"other_company.csv", false,
                 {"[PXView] The survey file {file} cannot be opened: it has no page (a row with PARENT_NODE_ID L0) "
                  "of survey S1 of company C1, the keys of its second data row."},
                 {}},
        LoadCase{"foreign_child.csv", true, {}, {"1 Q"}},
        LoadCase{"mixed_separators.csv", true, {}, {"1 a;b"}},
        LoadCase{"position_field.csv", true, {}, {"1 Hello", "position gpsy1"}},
        // A malformed line: the table's own words, naming the line.
        LoadCase{"unclosed_quote.csv", false,
                 {"[PXView] {file}, line 3: a quote opened in this row is not closed before the end of the file."},
                 {}},
        LoadCase{"missing.csv", false,
                 {"[PXView] The survey file {file} cannot be opened: it cannot be read (No such file or directory)."},
                 {}}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// Besides the messages, the load says what failed and where, for a caller
// that prints rather than shows (pxsurvey).
TEST(SurveyOpen, StatusNamesWhatFailedAndWhere) {
  const std::pair<const char*, const char*> cases[] = {
      {"page_order.csv", ""},
      {"missing.csv", ": it cannot be read (No such file or directory)"},
      {"unclosed_quote.csv", ", line 3: a quote opened in this row is not closed before the end of the file."},
      {"page_kind_5.csv", ": a node of the survey cannot be built"},
  };
  for (const auto& [file, text] : cases) {
    MessageRecorder messages;
    CUmfrage survey;
    bool logic_found = false;
    survey.Open(SurveyFixture(file), &logic_found);
    const std::string expected = *text ? Utf16ToUtf8(SurveyFixture(file)) + text : "";
    EXPECT_EQ(Utf16ToUtf8(survey.GetOpenStatus().ToText()), expected) << file;
  }
}

TEST(SurveyOpen, HeadRowGivesNameAndLanguage) {
  CUmfrage survey;
  bool logic = false;
  ASSERT_TRUE(survey.Open(SurveyFixture("page_order.csv"), &logic));
  EXPECT_EQ(survey.GetName(), u"page_order");
  EXPECT_EQ(survey.GetLanguage(), 9);
  EXPECT_EQ(UITextTable().language_id(), 9);  // the UI speaks the survey's language
  EXPECT_EQ(survey.GetCompanyId(), u"C1");
  EXPECT_EQ(survey.GetSurveyId(), u"S1");
}

TEST(SurveyOpen, WithoutHeadRowIsNamedAfterTheFileAndKeepsTheLanguage) {
  CUmfrage survey;
  survey.SetLanguage(1);
  bool logic = false;
  ASSERT_TRUE(survey.Open(SurveyFixture("no_head.csv"), &logic));
  EXPECT_EQ(survey.GetName(), u"no_head");
  EXPECT_EQ(survey.GetLanguage(), 1);
  EXPECT_EQ(survey.GetPageCount(), 2);
}

TEST(SurveyOpen, FailedLoadLeavesTheSurveyEmptyButKeepsLanguage) {
  MessageRecorder messages;
  CUmfrage survey;
  bool logic = false;
  ASSERT_TRUE(survey.Open(SurveyFixture("page_order.csv"), &logic));
  EXPECT_FALSE(survey.Open(SurveyFixture("answer_count.csv"), &logic));
  EXPECT_EQ(survey.GetPageCount(), 0);
  EXPECT_TRUE(survey.GetPath().empty());
  EXPECT_EQ(survey.GetLanguage(), 9);
}

TEST(SurveyOpen, MergedPageTakesItsPredecessorsTextAsHeading) {
  CUmfrage survey;
  bool logic = false;
  ASSERT_TRUE(survey.Open(SurveyFixture("screen_merge.csv"), &logic));
  CItemPage* page = survey.GetPage(0);
  EXPECT_EQ(page->GetText(), u"First");  // N2 took N1's heading, N3 took N2's
  ASSERT_GE(page->GetChildCount(), 1);
  CItem* copy = page->GetItem(0, true);
  EXPECT_EQ(copy->GetKind(), kItemText);
  EXPECT_EQ(copy->GetText(), u"Third");
  EXPECT_EQ(copy->GetId(), u"N3_cpy");
  EXPECT_EQ(page->GetKindCount(kItemText), 1);
}

TEST(SurveyOpen, PositionFieldIsHiddenAndRefusesBack) {
  CUmfrage survey;
  bool logic = false;
  ASSERT_TRUE(survey.Open(SurveyFixture("position_field.csv"), &logic));
  ASSERT_EQ(survey.GetPositionFieldCount(), 1);
  EXPECT_TRUE(survey.GetPositionField(0)->IsHidden());
  EXPECT_TRUE(survey.GetPositionField(0)->GetNoBack());
}

// A tool that leaves the pages to its exit still sees an empty survey,
// keeps the pages it already holds intact and can open the file again.
TEST(SurveyOpen, ClosingLeavingPagesToExitEmptiesTheSurveyAndKeepsThePagesWhole) {
  CUmfrage survey;
  bool logic = false;
  ASSERT_TRUE(survey.Open(SurveyFixture("position_field.csv"), &logic));
  const std::vector<std::string> outline = Outline(survey);
  CItemPage* left = survey.GetPositionField(0);
  const std::u16string name = left->GetName();
  survey.CloseLeavingPagesToExit();
  EXPECT_EQ(survey.GetPageCount(), 0);
  EXPECT_EQ(survey.GetPositionFieldCount(), 0);
  EXPECT_EQ(survey.GetCurrentPage(), nullptr);
  EXPECT_EQ(left->GetName(), name);
  ASSERT_TRUE(survey.Open(SurveyFixture("position_field.csv"), &logic));
  EXPECT_EQ(Outline(survey), outline);
}

}  // namespace
}  // namespace px
