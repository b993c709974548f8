// The random-walk tester over walk.csv (text pages p1 ... p8, except p4: a
// question with the options Yes and No whose own jump target is page 8).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/survey_walk.h"
#include "document/walk_report.h"
#include "items/item_page.h"
#include "platform/files.h"
#include "platform/text.h"
#include "survey/logic_fixture.h"
#include "survey/umfrage.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<std::string> Names(const std::vector<std::u16string>& names) {
  std::vector<std::string> out;
  for (const std::u16string& name : names) out.push_back(Utf16ToUtf8(name));
  return out;
}

WalkReport Walk(CUmfrage& survey, unsigned seed = 1, int runs = 200) {
  WalkOptions options;
  options.runs = runs;
  options.seed = seed;
  WalkReport report;
  std::u16string problem;
  EXPECT_TRUE(WalkSurvey(survey, options, &report, &problem)) << Utf16ToUtf8(problem);
  return report;
}

TEST(SurveyWalk, PagesNoRouteLeadsToAreReportedNeverReached) {
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"nextQ;p2;;return 4;"})));
  WalkReport report = Walk(s.survey);
  EXPECT_EQ(report.completed, 200);
  // p2 jumps over p3; the question's own target passes over p5 ... p7.
  EXPECT_THAT(Names(report.NeverReached()), ElementsAre("p3", "p5", "p6", "p7"));
  EXPECT_FALSE(report.Clean());
  EXPECT_EQ(report.moves.at({u"p2", u"p4"}).count, 200);
  EXPECT_TRUE(report.moves.at({u"p2", u"p4"}).jump);
  EXPECT_FALSE(report.moves.at({u"p1", u"p2"}).jump);
  EXPECT_EQ(report.route_lengths, (std::map<int, int>{{4, 200}}));
}

TEST(SurveyWalk, AScriptFailingOnOneRouteOnlyIsFound) {
  LogicSurvey s;
  // Divides by whether Yes was chosen: only the route through No fails.
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"nextQ;p8;;return 10 / GetCheck('p4', o, 1);"})));
  WalkReport report = Walk(s.survey);
  ASSERT_EQ(report.script_failures.size(), 1u);
  const ScriptFailureRecord& failure = report.script_failures[0];
  EXPECT_EQ(Utf16ToUtf8(failure.page), "p8");
  EXPECT_EQ(Utf16ToUtf8(failure.script), "return 10 / GetCheck('p4', o, 1);");
  EXPECT_GT(failure.count, 0);
  EXPECT_LT(failure.count, 200);
  EXPECT_THAT(WalkReportJson(report), HasSubstr("\"status\": \"division by zero\""));
  EXPECT_THAT(WalkSummary(report), HasSubstr("script failed on p8 (division by zero"));
}

TEST(SurveyWalk, APageRefusingEveryAnswerIsADeadEnd) {
  LogicSurvey s;
  // Three options of two must be chosen on p4.
  ASSERT_TRUE(s.Load("walk_dead_end.csv", ""));
  WalkReport report = Walk(s.survey, 1, 20);
  EXPECT_EQ(report.completed, 0);
  EXPECT_EQ(report.dead_ends, (std::map<std::u16string, int>{{u"p4", 20}}));
  EXPECT_THAT(Names(report.NeverReached()), Contains("p8"));
  EXPECT_THAT(report.route_lengths, IsEmpty());
  EXPECT_THAT(report.messages, IsEmpty());  // refusals are expected, not reported
}

TEST(SurveyWalk, TheSameSeedGivesTheSameReport) {
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"nextQ;p8;;return 10 / GetCheck('p4', o, 1);",
                                            "rndBlock;p1;p2,p4,p6,p8;"})));
  const std::string first = WalkReportJson(Walk(s.survey, 7));
  EXPECT_EQ(WalkReportJson(Walk(s.survey, 7)), first);
  EXPECT_NE(WalkReportJson(Walk(s.survey, 8)), first);
}

// Blocks are arranged over the page list as loaded: over a list already
// arranged, most drawn orders would find a block's first page behind the
// next block's and report "ERROR: CheckRNDBlocks".
TEST(SurveyWalk, RandomBlocksAreArrangedOverTheSurveyAsLoadedInEveryInterview) {
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"rndBlock;p1;p2,p4,p6,p8;"})));
  WalkReport report = Walk(s.survey, 1, 200);
  EXPECT_EQ(report.completed, 200);
  EXPECT_THAT(report.messages, IsEmpty());
  EXPECT_EQ(s.PageNames(), "p1 p2 p3 p4 p5 p6 p7 p8");
}

TEST(SurveyWalk, EveryInterviewStartsFromTheSurveyAsLoaded) {
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", ""));
  Walk(s.survey, 3, 50);
  // Answers given in the walk do not stay on the loaded survey's items.
  WalkReport again = Walk(s.survey, 3, 50);
  EXPECT_EQ(again.completed, 50);
  EXPECT_TRUE(again.script_failures.empty());
}

// The walk plays copies loaded from the survey's project form. That form
// cannot keep a page name in quotes: the page named `""` came back named Q2,
// and the walk reported the survey's page `""` as never reached. A copy that
// is not the survey is refused, showing the page as it would read back.
TEST(SurveyWalk, RefusesASurveyWhoseProjectFormWouldRenameAPage) {
  struct Case {
    const char* field;    // in the survey file
    const char* renamed;  // what the project form makes of the page name
  };
  for (const Case& c : {Case{"\"\"\"\"", "Q2"}, Case{"\"\"x\"\"", "x"}}) {
    testing::TempFolder folder;
    const std::filesystem::path file = folder.Write(
        "quotes.csv",
        "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;P;MIN;MAX;NEXTQ;PAGE;"
        "DECISION\r\n"
        "C1;S1;L9;HEAD;quotes;;;;;;;;;\r\n"
        "C1;S1;N1;L0;Page 1;;1;1;;;;;3;1\r\nC1;S1;N10;N1;p1;T;;;;;;;;\r\n"
        "C1;S1;N2;L0;Page 2;;2;1;;;;;3;1\r\nC1;S1;N20;N2;" + std::string(c.field) + ";T;;;;;;;;\r\n"
        "C1;S1;N3;L0;Page 3;;3;1;;;;;3;1\r\nC1;S1;N30;N3;p3;T;;;;;;;;\r\n");
    CUmfrage survey;
    bool logic = false;
    ASSERT_TRUE(survey.Open(TextFromPath(file), &logic));
    const std::u16string name = survey.GetPage(1)->GetName();
    ASSERT_EQ(name.front(), u'"');
    WalkOptions options;
    options.runs = 5;
    WalkReport report;
    std::u16string problem;
    EXPECT_FALSE(WalkSurvey(survey, options, &report, &problem));
    EXPECT_THAT(Utf16ToUtf8(problem), HasSubstr("the walk plays the survey in its project form, and the file cannot "
                                                "hold a name or text of the survey as it is"));
    const std::string renamed = std::string("page 2 kind=1 id=N2 font=18 name=\"") + c.renamed + "\"";
    EXPECT_THAT(Utf16ToUtf8(problem), HasSubstr(renamed));
    EXPECT_EQ(report.runs, 0);
    EXPECT_EQ(survey.GetPage(1)->GetName(), name) << "the survey is left as it was";
  }
}

}  // namespace
}  // namespace px
