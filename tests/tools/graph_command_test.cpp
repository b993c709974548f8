// pxsurvey graph on the demo survey: DOT on standard output, a walk report's
// counts, refused reports, and the SVG drawn by Graphviz's dot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing::RunPxsurvey;

// Runs pxsurvey graph on the demo survey and checks the DOT text, the messages and the exit codes.
// Reports come either from a real pxsurvey walk or from small JSON files written by hand, and are
// passed in with --walk. The two SVG tests cover a machine with and without Graphviz, the latter
// by changing PATH for the child process.
std::string Demo() { return std::string(PX_SOURCE_DIR) + "/resources/demo/Baeckerei.csv"; }

// The shell's exit status is 0 when it finds dot on the PATH; its output is thrown away.
bool DotInstalled() { return std::system("command -v dot >/dev/null 2>&1") == 0; }

TEST(GraphCommand, WritesTheDemoSurveysPageFlowAsDot) {
  auto run = RunPxsurvey({"graph", Demo()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out, StartsWith("digraph \"page flow\" {\n"));
  // Node names count from 0 while the labels count from 1, so page0 is shown as page 1.
  EXPECT_THAT(run.out, HasSubstr("page0 [label=\"1 Willkommen\"];"));
  EXPECT_THAT(run.out, HasSubstr("-> end"));
  EXPECT_THAT(run.out, Not(HasSubstr("never reached")));
}

TEST(GraphCommand, AWalkReportPutsCountsOnTheRoutes) {
  testing::TempFolder folder;
  const std::string report = (folder.path() / "walk.json").string();
  auto walk = RunPxsurvey({"walk", Demo(), "--runs", "20", "--report", report});
  // The test needs the report file and not a particular exit code, so it asks for the file and
  // shows the walk's messages if there is none.
  ASSERT_TRUE(std::filesystem::exists(report)) << walk.err;
  auto run = RunPxsurvey({"graph", Demo(), "--walk", report});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The count equals the number of runs, since every one of the 20 walks goes from the first page
  // to the second.
  EXPECT_THAT(run.out, HasSubstr("page0 -> page1 [label=\"20\"];"));
}

TEST(GraphCommand, RefusesAFileThatIsNoWalkReport) {
  testing::TempFolder folder;
  // Valid JSON, but pages is a number where the report in the next test has a list.
  folder.Write("other.json", "{\"runs\": 1,\n \"pages\": 2}");
  const std::string other = (folder.path() / "other.json").string();
  auto run = RunPxsurvey({"graph", Demo(), "--walk", other});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_THAT(run.err, HasSubstr(other + ": not a report of pxsurvey walk: line 1:"));
  // A refused report leaves standard output empty, so no graph without counts passes for one with
  // them.
  EXPECT_EQ(run.out, "");
  auto missing = RunPxsurvey({"graph", Demo(), "--walk", (folder.path() / "none.json").string()});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_THAT(missing.err, HasSubstr("none.json"));
}

TEST(GraphCommand, WarnsWhenTheReportIsOfAnotherSurvey) {
  testing::TempFolder folder;
  // Has the form of a report but names a page the demo survey lacks. That is a warning and not a
  // refusal: the graph is still drawn with exit code 0, and the foreign page stays out of it.
  folder.Write("other.json", "{\"runs\": 1, \"completed\": 1, \"pages\": [{\"page\": \"elsewhere\", \"count\": 0}], "
                             "\"moves\": [{\"from\": \"elsewhere\", \"to\": \"\", \"count\": 1, \"jump\": false}]}");
  auto run = RunPxsurvey({"graph", Demo(), "--walk", (folder.path() / "other.json").string()});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, HasSubstr("other.json: the report's pages are not this survey's"));
  EXPECT_THAT(run.out, Not(HasSubstr("elsewhere")));
}

TEST(GraphCommand, BadUsageExitsTwo) {
  EXPECT_EQ(RunPxsurvey({"graph"}).exit_code, 2);
  // The option --svg needs a file name after it.
  EXPECT_EQ(RunPxsurvey({"graph", Demo(), "--svg"}).exit_code, 2);
  EXPECT_EQ(RunPxsurvey({"graph", Demo(), "--bogus"}).exit_code, 2);
}

TEST(GraphCommand, SaysClearlyWhenDotIsMissing) {
  testing::TempFolder folder;
  const std::string svg = (folder.path() / "flow.svg").string();
  // The PATH holds nothing but the empty temporary folder, so dot cannot be found even where it is
  // installed.
  auto run = RunPxsurvey({"graph", Demo(), "--svg", svg}, {{"PATH", folder.path().string()}});
  // Exit code 1, as the command line itself is right; wrong usage gives 2.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.err, HasSubstr("dot is not installed"));
  EXPECT_FALSE(std::filesystem::exists(svg));
}

TEST(GraphCommand, DrawsAnSvgWithDot) {
  // A machine without Graphviz skips the test and does not fail it.
  if (!DotInstalled()) GTEST_SKIP() << "Graphviz's dot is not installed";
  testing::TempFolder folder;
  const std::string svg = (folder.path() / "flow.svg").string();
  auto run = RunPxsurvey({"graph", Demo(), "--svg", svg});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(svg, &bytes));
  EXPECT_THAT(bytes, HasSubstr("<svg"));
  EXPECT_THAT(bytes, HasSubstr("Willkommen"));
}

}  // namespace
}  // namespace px
