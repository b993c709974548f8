// pxsurvey convert, check on project files, and eval with a survey, run as
// the binary survey authors use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "testing/demo_survey.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::RunPxsurvey;

class ConvertCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string survey = testing::DemoSurveyBytes();
    const std::string logic = testing::DemoLogicBytes();
    ASSERT_FALSE(survey.empty());
    ASSERT_FALSE(logic.empty());
    csv_ = folder_.Write("demo.csv", survey).string();
    folder_.Write("demo.pxl", logic);
  }

  testing::TempFolder folder_;
  std::string csv_;
};

TEST_F(ConvertCommand, WritesTheProjectFileAndKeepsTheSurveyFile) {
  auto run = RunPxsurvey({"convert", csv_});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string px = (folder_.path() / "demo.PX").string();
  EXPECT_EQ(run.out, "wrote " + px + "\n");
  EXPECT_TRUE(std::filesystem::exists(px));
  EXPECT_TRUE(std::filesystem::exists(csv_));

  auto from_csv = RunPxsurvey({"check", csv_});
  auto from_px = RunPxsurvey({"check", px});
  EXPECT_EQ(from_px.exit_code, 0) << from_px.err;
  EXPECT_EQ(from_px.out, from_csv.out);
  EXPECT_NE(from_px.out.find("page 11 Ende\nposition [GPS]\n"), std::string::npos) << from_px.out;
}

TEST_F(ConvertCommand, EvalSeesTheSamePageNumbersInTheSurveyAndItsProjectFile) {
  const std::string script = "return GetPageNr('Haushalt');";
  auto from_csv = RunPxsurvey({"eval", "--survey", csv_, script});
  EXPECT_EQ(from_csv.exit_code, 0) << from_csv.err;
  EXPECT_EQ(from_csv.out, "result 5\n");
  ASSERT_EQ(RunPxsurvey({"convert", csv_}).exit_code, 0);
  auto from_px = RunPxsurvey({"eval", "--survey", (folder_.path() / "demo.PX").string(), script});
  EXPECT_EQ(from_px.exit_code, 0) << from_px.err;
  EXPECT_EQ(from_px.out, "result 5\n");
}

TEST_F(ConvertCommand, WritesToTheNamedFile) {
  std::string out = (folder_.path() / "other.PX").string();
  auto run = RunPxsurvey({"convert", csv_, out});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "demo.PX"));
}

TEST_F(ConvertCommand, UsageAndFailures) {
  EXPECT_EQ(RunPxsurvey({"convert"}).exit_code, 2);
  EXPECT_EQ(RunPxsurvey({"convert", (folder_.path() / "demo.pxl").string()}).exit_code, 2);
  EXPECT_EQ(RunPxsurvey({"convert", (folder_.path() / "missing.csv").string()}).exit_code, 2);
  std::filesystem::create_directory(folder_.path() / "demo.PX");
  auto run = RunPxsurvey({"convert", csv_});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("could not be written"), std::string::npos) << run.err;
}

// Writing the project file over the survey or its logic file would replace
// the definition it is made from; the names are compared as the device
// compares them (without case, after resolving the path).
TEST_F(ConvertCommand, RefusesToWriteOverTheSurveyOrItsLogicFile) {
  const std::string logic = (folder_.path() / "demo.pxl").string();
  const std::string survey_bytes = testing::DemoSurveyBytes();
  for (const std::string& out : {csv_, (folder_.path() / "DEMO.CSV").string(),
                                 (folder_.path() / "sub" / ".." / "demo.csv").string(), logic,
                                 (folder_.path() / "Demo.PXL").string()}) {
    auto run = RunPxsurvey({"convert", csv_, out});
    EXPECT_EQ(run.exit_code, 2) << out;
    EXPECT_NE(run.err.find("names the survey file or its logic file"), std::string::npos) << out << run.err;
  }
  std::string after;
  ASSERT_TRUE(ReadWholeFile(csv_, &after));
  EXPECT_EQ(after, survey_bytes);
  ASSERT_TRUE(ReadWholeFile(logic, &after));
  EXPECT_EQ(after, testing::DemoLogicBytes());
}

TEST_F(ConvertCommand, CheckReportsAProjectFileThatDoesNotLoad) {
  std::string px = folder_.Write("bad.PX", "<Parlomind><SURVEY COMPANY_ID=\"PX\"/></Parlomind>").string();
  auto run = RunPxsurvey({"check", px});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "[PXView] The project file " + px +
                         " cannot be opened: SURVEY lacks COMPANY_ID or SURVEY_ID.\n");
}

}  // namespace
}  // namespace px
