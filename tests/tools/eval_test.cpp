// pxsurvey eval, run as the binary survey authors use.
#include <gtest/gtest.h>

#include <string>

#include "testing/run_pxsurvey.h"

namespace px {
namespace {

using testing::RunPxsurvey;

// Runs single expressions through pxsurvey eval and checks the printed line together with the exit
// code: 0 for a result, 1 for a script that fails, 2 for a wrong command line.
TEST(PxsurveyEval, PrintsTheResultWithExit0) {
  // Subtraction groups from the right in this language: 10 - (2 - 3) is 11, not 5.
  auto o = RunPxsurvey({"eval", "return 10 - 2 - 3;"});
  EXPECT_EQ(o.out, "result 11\n");
  EXPECT_EQ(o.exit_code, 0);
}

TEST(PxsurveyEval, PrintsTheFailureStatusWithExit1) {
  auto o = RunPxsurvey({"eval", "return 7/0;"});
  EXPECT_EQ(o.out, "failed 10\n");
  EXPECT_EQ(o.exit_code, 1);
  o = RunPxsurvey({"eval", "int a = 1; int a = 2; return a;"});
  EXPECT_EQ(o.out, "failed 5\n");
  EXPECT_EQ(o.exit_code, 1);
}

TEST(PxsurveyEval, WithoutSurveyTheBuiltInsSeeAnEmptySurvey) {
  auto o = RunPxsurvey({"eval", "return GetPageNr('Q2');"});
  // Compares just the last 10 characters, the length of the result line; shorter output would make
  // the start position wrap around.
  ASSERT_GE(o.out.size(), 10u) << o.out;
  EXPECT_EQ(o.out.substr(o.out.size() - 10), "result -1\n") << o.out;
  EXPECT_EQ(o.exit_code, 0);
}

TEST(PxsurveyEval, BadUsageExits2) {
  EXPECT_EQ(RunPxsurvey({"eval"}).exit_code, 2);
  EXPECT_EQ(RunPxsurvey({"eval", "return 1;", "return 2;"}).exit_code, 2);
  auto o = RunPxsurvey({"eval", "--survey", "x.csv", "return 1;"});
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.out, "");
}

}  // namespace
}  // namespace px
