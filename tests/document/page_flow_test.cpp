// The page flow over walk.csv (text pages p1 ... p8, except p4: a question
// with the options Yes and No whose own jump target is page 8) and its DOT
// form, with and without the counts of a walk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/page_flow.h"
#include "document/page_flow_dot.h"
#include "document/survey_walk.h"
#include "document/walk_report.h"
#include "document/walk_report_reader.h"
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
using ::testing::Not;

PageFlow Flow(LogicSurvey& s, const std::vector<std::string>& logic_rows) {
  EXPECT_TRUE(s.Load("walk.csv", logic_rows.empty() ? "" : LogicFile(logic_rows)));
  return ReadPageFlow(s.survey);
}

FlowEdge Script(int from, int to) { return {from, to, FlowEdge::kScript}; }
FlowEdge Default(int from, int to) { return {from, to, FlowEdge::kDefault}; }

TEST(ScriptJumps, AreReadFromTheReturnsAndPageNumberLookupsOfAScript) {
  struct Case {
    std::u16string script;
    std::vector<std::u16string> names;
    std::vector<int> numbers;
    bool computed;
  };
  const Case cases[] = {
      {u"return GetPageNr('p5');", {u"p5"}, {}, false},
      {u"return GetPageNr(\"p5\");", {u"p5"}, {}, false},
      {u"return 6;", {}, {6}, false},
      {u"return -1", {}, {-1}, false},
      {u"if (GetCheck('p4', o, 0) == 1) { return 7; } else { return GetPageNr('p2'); }", {u"p2"}, {7}, false},
      {u"return GetValue('p4', 0) + 2;", {}, {}, true},
      {u"int x = GetPageNr('p3'); return x;", {u"p3"}, {}, true},
      {u"returned = 2; myreturn = 3;", {}, {}, false},
  };
  for (const Case& c : cases) {
    ScriptJumps jumps = ReadScriptJumps(c.script);
    EXPECT_EQ(jumps.names, c.names) << Utf16ToUtf8(c.script);
    EXPECT_EQ(jumps.numbers, c.numbers) << Utf16ToUtf8(c.script);
    EXPECT_EQ(jumps.computed, c.computed) << Utf16ToUtf8(c.script);
  }
}

TEST(PageFlow, FollowsThePageListAndTheStoredJumpTargets) {
  LogicSurvey s;
  PageFlow flow = Flow(s, {});
  ASSERT_EQ(flow.pages.size(), 8u);
  EXPECT_EQ(Utf16ToUtf8(flow.pages[3].name), "p4");
  EXPECT_EQ(flow.pages[3].number, 4);
  // p4 goes to p8 by its own target; nothing leads to p5.
  EXPECT_THAT(flow.edges, Contains(Default(3, 7)));
  EXPECT_THAT(flow.edges, Not(Contains(Default(3, 4))));
  EXPECT_THAT(flow.edges, Contains(Default(4, 5)));
  EXPECT_THAT(flow.edges, Contains(Default(7, kFlowEnd)));
  EXPECT_THAT(flow.random_blocks, IsEmpty());
}

TEST(PageFlow, NextScriptsJumpByNameByNumberOrToAComputedTarget) {
  LogicSurvey s;
  PageFlow flow = Flow(s, {"nextQ;p1;;return 6;", "nextQ;p2;;return GetPageNr('p5');",
                           "nextQ;p3;;return GetValue('p4', 0);", "nextQ;p5;;return 99;"});
  EXPECT_THAT(flow.edges, Contains(Script(0, 5)));
  EXPECT_THAT(flow.edges, Contains(Script(1, 4)));
  EXPECT_THAT(flow.edges, Contains(Script(2, kFlowComputed)));
  EXPECT_THAT(flow.edges, Contains(Script(4, kFlowEnd)));  // beyond the last page ends the interview
  // The default route stays: a script may return 1.
  EXPECT_THAT(flow.edges, Contains(Default(0, 1)));
  const std::string dot = PageFlowDot(flow, nullptr);
  EXPECT_THAT(dot, HasSubstr("page0 -> page5 [style=dashed];"));
  EXPECT_THAT(dot, HasSubstr("page2 -> computed [style=dashed];"));
  EXPECT_THAT(dot, HasSubstr("computed [label=\"computed\", shape=diamond];"));
}

TEST(PageFlow, MarksHiddenPagesAndPagesWithAThisScript) {
  LogicSurvey s;
  PageFlow flow = Flow(s, {"hide;p3;x;", "thisQ;p5;;return 1;", "hide;p6;x;", "thisQ;p6;;return 1;"});
  EXPECT_TRUE(flow.pages[2].hidden);
  EXPECT_FALSE(flow.pages[2].conditional);
  EXPECT_TRUE(flow.pages[4].conditional);
  EXPECT_FALSE(flow.pages[4].hidden);
  const std::string dot = PageFlowDot(flow, nullptr);
  EXPECT_THAT(dot, HasSubstr("page2 [label=\"3 p3 (hidden)\", style=\"dashed\"];"));
  EXPECT_THAT(dot, HasSubstr("page4 [label=\"5 p5 (this script)\", style=\"dotted\"];"));
  EXPECT_THAT(dot, HasSubstr("page5 [label=\"6 p6 (hidden) (this script)\", style=\"dashed\"];"));
  EXPECT_THAT(dot, Not(HasSubstr("computed")));
}

TEST(PageFlow, RandomBlocksBecomeClusters) {
  LogicSurvey s;
  // Blocks p5 and p6 + p7; p8 marks the page after them.
  PageFlow flow = Flow(s, {"rndBlock;p4;p5, p6,p8;"});
  EXPECT_THAT(flow.random_blocks, ElementsAre(ElementsAre(4), ElementsAre(5, 6)));
  const std::string dot = PageFlowDot(flow, nullptr);
  EXPECT_THAT(dot, HasSubstr("subgraph cluster_block1 {\n    label=\"random block 2\";\n    style=rounded;\n"
                             "    page5;\n    page6;\n  }"));
}

// A block list that names the same pages again and again, or blocks that
// overlap, draws each page in one cluster: the graph grows with the survey,
// not with the length of the list.
TEST(PageFlow, APageIsInOneClusterOnlyHoweverOftenTheListNamesIt) {
  LogicSurvey repeated;
  std::string names = "p2,p8";
  for (int i = 0; i < 2000; ++i) names += ",p2,p8";
  PageFlow flow = Flow(repeated, {"rndBlock;p1;" + names + ";"});
  EXPECT_THAT(flow.random_blocks, ElementsAre(ElementsAre(1, 2, 3, 4, 5, 6)));
  const std::string dot = PageFlowDot(flow, nullptr);
  EXPECT_LT(dot.size(), 4096u);
  EXPECT_EQ(dot.find("    page1;\n"), dot.rfind("    page1;\n"));

  LogicSurvey overlapping;
  flow = Flow(overlapping, {"rndBlock;p1;p2,p5,p3,p6,p8;"});
  EXPECT_THAT(flow.random_blocks, ElementsAre(ElementsAre(1, 2, 3), ElementsAre(4), ElementsAre(5, 6)));
}

TEST(PageFlowDot, QuotesEveryOutsideText) {
  struct Case {
    std::u16string text;
    std::string quoted;
  };
  const Case cases[] = {
      {u"p1", "\"p1\""},
      {u"say \"hi\"", "\"say \\\"hi\\\"\""},
      {u"a\\", "\"a\\\\\""},
      {u"two\nlines\r", "\"two lines \""},
      {u"B\u00e4cker", "\"B\xc3\xa4" "cker\""},
  };
  for (const Case& c : cases) EXPECT_EQ(DotString(c.text), c.quoted);
}

TEST(PageFlowDot, APageNameWithAQuoteAndABackslashStaysInItsLabel) {
  // Written here, not kept in the tree: a project file cannot hold the name,
  // and every survey file in the tree must convert to one.
  testing::TempFolder folder;
  const std::filesystem::path file = folder.Write(
      "names.csv",
      "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;P;MIN;MAX;NEXTQ;PAGE;"
      "DECISION\r\n"
      "C1;S1;L9;HEAD;names;;;;;;;;;\r\n"
      "C1;S1;N1;L0;Page 1;;1;1;;;;;3;1\r\n"
      "C1;S1;N10;N1;say \"hi\" \\ there;T;;;;;;;;\r\n"
      "C1;S1;N2;L0;Page 2;;2;1;;;;;3;1\r\n"
      "C1;S1;N20;N2;p2;T;;;;;;;;\r\n");
  CUmfrage survey;
  bool logic = false;
  ASSERT_TRUE(survey.Open(TextFromPath(file), &logic));
  const std::string dot = PageFlowDot(ReadPageFlow(survey), nullptr);
  EXPECT_THAT(dot, HasSubstr("page0 [label=\"1 say \\\"hi\\\" \\\\ there\"];"));
  EXPECT_THAT(dot, HasSubstr("page0 -> page1;"));
}

TEST(PageFlowDot, AWalkPutsItsCountsOnTheRoutesAndMarksPagesNeverReached) {
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"nextQ;p2;;return 4;"})));
  WalkOptions options;
  options.runs = 50;
  WalkReport walk;
  std::u16string problem;
  ASSERT_TRUE(WalkSurvey(s.survey, options, &walk, &problem));
  // The counts come through the report file, as the command reads them.
  WalkReport read;
  std::string read_problem;
  ASSERT_TRUE(ReadWalkReportJson(WalkReportJson(walk), &read, &read_problem)) << read_problem;
  const std::string dot = PageFlowDot(ReadPageFlow(s.survey), &read);
  EXPECT_THAT(dot, HasSubstr("page1 -> page3 [style=dashed, label=\"50\"];"));
  EXPECT_THAT(dot, HasSubstr("page0 -> page1 [label=\"50\"];"));
  EXPECT_THAT(dot, HasSubstr("page3 -> page7 [label=\"50\"];"));
  EXPECT_THAT(dot, HasSubstr("page7 -> end [label=\"50\"];"));
  // The default route of p2 was never taken.
  EXPECT_THAT(dot, HasSubstr("page1 -> page2 [label=\"0\", color=grey];"));
  EXPECT_THAT(dot, HasSubstr("page2 [label=\"3 p3 never reached\", fillcolor=\"#f4b6b0\", style=\"filled\"];"));
  EXPECT_THAT(dot, HasSubstr("page0 [label=\"1 p1\"];"));
}

TEST(PageFlowDot, AMoveNoRouteExplainsIsDrawnGrey) {
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", ""));
  WalkReport walk;
  walk.moves[{u"p2", u"p6"}].count = 3;
  walk.moves[{u"p2", u"nowhere"}].count = 3;  // a name this survey lacks draws nothing
  const std::string dot = PageFlowDot(ReadPageFlow(s.survey), &walk);
  EXPECT_THAT(dot, HasSubstr("page1 -> page5 [style=dotted, color=grey, label=\"3\"];"));
  EXPECT_THAT(dot, Not(HasSubstr("nowhere")));
}

}  // namespace
}  // namespace px
