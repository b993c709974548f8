// pxsurvey check applies a survey's logic file as the program does, and
// leaves the survey's files as they are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "survey/logic_fixture.h"
#include "testing/run_pxsurvey.h"

namespace {

namespace fs = std::filesystem;

struct Checked {
  px::testing::PxsurveyRun run;
  std::string files;  // the folder's entries afterwards
};

Checked CheckWithLogic(const std::string& logic) {
  auto folder = px::SurveyFolder();
  fs::copy_file(fs::path(PX_TEST_DATA_DIR) / "survey/logic/walk.csv", folder->path() / "walk.csv");
  folder->Write("walk.pxl", logic);
  Checked checked;
  checked.run = px::testing::RunPxsurvey({"check", (folder->path() / "walk.csv").string()},
                                         {{"PXVIEW_PROGRAM_DIR", folder->path().string()}});
  for (const auto& entry : fs::directory_iterator(folder->path())) {
    checked.files += entry.path().filename().string() + " ";
  }
  return checked;
}

TEST(CheckLogic, AppliedLogicFileKeepsTheFiles) {
  Checked c = CheckWithLogic("TYPE;PAGE;ITEM;CODE\r\nhide;p2;1;\r\nnextQ;p1;;\"return 3;\"\r\n");
  EXPECT_EQ(c.run.exit_code, 0);
  EXPECT_THAT(c.run.out, ::testing::StartsWith("page 1 p1\npage 2 p2\n"));
  EXPECT_THAT(c.files, ::testing::HasSubstr("walk.csv"));
  EXPECT_THAT(c.files, ::testing::HasSubstr("walk.pxl"));
  EXPECT_THAT(c.files, ::testing::Not(::testing::HasSubstr(".PX")));
}

TEST(CheckLogic, FailingCommandsPrintTheirMessagesAndFail) {
  Checked c = CheckWithLogic("TYPE;PAGE;ITEM;CODE\r\nrndRow;p9;1;\r\ncolumnsize;p4;;5\r\n");
  EXPECT_EQ(c.run.exit_code, 1);
  EXPECT_EQ(c.run.out,
            "[GetPagePerValuename] p9\n"
            "[PXView] ERROR: rndRow(p9)\n"
            "[PXView] ERROR: columnsize - TAB only!\n"
            "[PXView] ERROR LOGIC!\n");
  EXPECT_THAT(c.files, ::testing::HasSubstr("walk.csv"));
}

}  // namespace
