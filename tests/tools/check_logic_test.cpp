// pxsurvey check applies a survey's logic file as the program does, and
// leaves the survey's files as they are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
  Checked c = CheckWithLogic("TYPE;PAGE;ITEM;CODE\r\n\r\nrndRow;p9;1;\r\ncolumnsize;p4;;5\r\n");
  EXPECT_EQ(c.run.exit_code, 1);
  EXPECT_EQ(c.run.out,
            "[GetPagePerValuename] p9\n"
            "[PXView] ERROR: rndRow(p9)\n"
            "[PXView] ERROR: columnsize - TAB only!\n"
            "[PXView] ERROR LOGIC!\n");
  // The fixed messages do not say where; the author is told the first
  // failing row's line (after a blank one) and command.
  EXPECT_THAT(c.run.err, ::testing::EndsWith("walk.pxl, line 3, rndRow: the command failed\n"));
  EXPECT_THAT(c.run.err, ::testing::StartsWith("pxsurvey check: "));
  EXPECT_THAT(c.files, ::testing::HasSubstr("walk.csv"));
}

// A table whose logic file raises its columns to 20 pixels: more than the
// 18 pixels a column starts with at 96 dots per inch, less than the 36 it
// starts with on the default 192 dpi device, where PXView refuses it.
struct ScreenCase {
  std::vector<std::string> command;  // before the survey file
  std::optional<std::string> screen;  // PXVIEW_SCREEN
  int exit_code;
};

TEST(CheckLogic, ColumnWidthsAreCheckedForTheDeviceScreenAsPXViewChecksThem) {
  auto folder = px::SurveyFolder();
  fs::copy_file(fs::path(PX_TEST_DATA_DIR) / "survey/table.csv", folder->path() / "table.csv");
  folder->Write("table.pxl", "TYPE;PAGE;ITEM;CODE\r\ncolumnsize;Rate;;20\r\n");
  const std::string survey = (folder->path() / "table.csv").string();
  const ScreenCase cases[] = {
      {{"check"}, std::nullopt, 1},
      {{"check"}, "480x800@192", 1},
      {{"convert"}, std::nullopt, 1},
      {{"eval", "--survey"}, std::nullopt, 1},
      {{"check"}, "240x320@96", 0},
  };
  for (const ScreenCase& c : cases) {
    std::vector<std::string> args = c.command;
    args.push_back(survey);
    if (c.command[0] == "eval") args.push_back("return 1;");
    auto run = px::testing::RunPxsurvey(args, {{"PXVIEW_PROGRAM_DIR", folder->path().string()},
                                               {"PXVIEW_SCREEN", c.screen}});
    const std::string title = c.command[0] + " at " + c.screen.value_or("the default screen");
    EXPECT_EQ(run.exit_code, c.exit_code) << title << "\n" << run.out << run.err;
    EXPECT_EQ(run.out.find("[PXView] ERROR: columnsize\n") != std::string::npos, c.exit_code == 1)
        << title << "\n" << run.out;
  }
}

}  // namespace
