// pxsurvey check opens a survey as the program does, so the survey's check of
// the upload file leaves a fresh upload file in the work root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ostringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

TEST(CheckUploadFile, CheckLeavesTheFreshUploadFileForTheDevice) {
  testing::TempFolder dir;
  fs::path settings = dir.Write("settings.ini", "[DATA]\ndeviceID=00A1B2\n");
  fs::path work_root = dir.path() / "root";
  fs::create_directories(work_root);
  testing::PxsurveyRun run =
      testing::RunPxsurvey({"check", "--settings", settings.string(), "--workroot", work_root.string(),
                            std::string(PX_SOURCE_DIR) + "/resources/demo/Baeckerei.csv"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  fs::path upload = work_root / "dont_delete" / "upload.txt";
  ASSERT_TRUE(fs::exists(upload)) << run.out << run.err;
  EXPECT_EQ(fs::file_size(upload), 277u);
  EXPECT_EQ(Bytes(upload), Bytes(fs::path(PX_TEST_DATA_DIR) / "upload" / "fresh_00A1B2.txt"));
}

}  // namespace
}  // namespace px
