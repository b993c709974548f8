// pxsurvey eval, run as the binary survey authors use.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
  std::string out;
  int exit_code;
};

// Runs pxsurvey with the given arguments (already quoted for the shell);
// stdout is captured, stderr discarded.
Outcome RunPxsurvey(const std::string& args) {
  std::string command = std::string(PX_BINARY_DIR) + "/pxsurvey " + args + " 2>/dev/null";
  Outcome outcome{"", -1};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) outcome.out += buffer;
  int status = pclose(pipe);
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  return outcome;
}

TEST(PxsurveyEval, PrintsTheResultWithExit0) {
  Outcome o = RunPxsurvey("eval 'return 10 - 2 - 3;'");
  EXPECT_EQ(o.out, "result 11\n");
  EXPECT_EQ(o.exit_code, 0);
}

TEST(PxsurveyEval, PrintsTheFailureStatusWithExit1) {
  Outcome o = RunPxsurvey("eval 'return 7/0;'");
  EXPECT_EQ(o.out, "failed 10\n");
  EXPECT_EQ(o.exit_code, 1);
  o = RunPxsurvey("eval 'int a = 1; int a = 2; return a;'");
  EXPECT_EQ(o.out, "failed 5\n");
  EXPECT_EQ(o.exit_code, 1);
}

TEST(PxsurveyEval, WithoutSurveyTheBuiltInsSeeAnEmptySurvey) {
  Outcome o = RunPxsurvey("eval \"return GetPageNr('Q2');\"");
  ASSERT_GE(o.out.size(), 10u) << o.out;
  EXPECT_EQ(o.out.substr(o.out.size() - 10), "result -1\n") << o.out;
  EXPECT_EQ(o.exit_code, 0);
}

TEST(PxsurveyEval, BadUsageExits2) {
  EXPECT_EQ(RunPxsurvey("eval").exit_code, 2);
  EXPECT_EQ(RunPxsurvey("eval 'return 1;' 'return 2;'").exit_code, 2);
  Outcome o = RunPxsurvey("eval --survey x.csv 'return 1;'");
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.out, "");
}

}  // namespace
