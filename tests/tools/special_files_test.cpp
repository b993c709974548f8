// Special files where pxsurvey expects a file to read: a FIFO as the survey,
// as the upload file to export, or in the upload file's place in the work
// root is refused at once, never waited on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using ::testing::HasSubstr;
using testing::RunPxsurvey;

constexpr unsigned kLimitSeconds = 30;

class SpecialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fifo_ = (dir_.path() / "fifo.csv").string();
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0644), 0);
    scenario_ = dir_.Write("s.txt", "next\n").string();
  }
  testing::TempFolder dir_;
  std::string fifo_;
  std::string scenario_;
};

TEST_F(SpecialFiles, FifoAsTheSurveyOfARunIsRefused) {
  auto run = RunPxsurvey({"run", fifo_, "--scenario", scenario_}, {}, kLimitSeconds);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "pxsurvey run: cannot read " + fifo_ + ": it is not a regular file\n");
}

TEST_F(SpecialFiles, FifoAsTheFileToExportIsRefused) {
  auto run = RunPxsurvey({"export", fifo_}, {}, kLimitSeconds);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "pxsurvey export: cannot open " + fifo_ + ": it is not a regular file\n");
}

TEST_F(SpecialFiles, FifoAsTheUploadFileAsksForTheAdmin) {
  const std::filesystem::path root = dir_.path() / "root";
  std::filesystem::create_directories(root / "dont_delete");
  ASSERT_EQ(mkfifo((root / "dont_delete" / "upload.txt").c_str(), 0644), 0);
  const std::string survey = dir_.Write("s.csv",
                                        "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;"
                                        "NEW_LAYER;W;P;PAGE;DECISION\r\nC1;S1;N1;L0;;;1;1;;;3;1\r\n")
                                 .string();
  auto run = RunPxsurvey({"run", survey, "--scenario", scenario_, "--workroot", root.string()}, {}, kLimitSeconds);
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_THAT(run.out, HasSubstr("[PXView] Please notify the Admin!"));
}

}  // namespace
}  // namespace px
