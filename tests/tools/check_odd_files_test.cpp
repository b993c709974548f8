// pxsurvey check on files as they arrive from the field: every failure says
// what and where, and a readable survey opens whatever its name's bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::RunPxsurvey;
using ::testing::HasSubstr;

const char kSurvey[] =
    "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;W;P;PAGE;DECISION\r\n"
    "C1;S1;N1;L0;;;1;1;;;3;1\r\n"
    "C1;S1;N10;N1;M\xFC"
    "de;T;;;;;;\r\n";

TEST(CheckOddFiles, FolderIsUnreadableInputNamedWithItsPath) {
  testing::TempFolder dir;
  std::filesystem::create_directory(dir.path() / "survey.csv");
  std::string path = (dir.path() / "survey.csv").string();
  auto run = RunPxsurvey({"check", path});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "pxsurvey check: cannot read " + path + ": it is a folder\n");
}

TEST(CheckOddFiles, EmptyOrBinaryFileFailsSayingWhy) {
  static constexpr char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"empty", "", "it is empty"},
      {"binary", std::string(kPngStart, sizeof kPngStart - 1),
       "line 1 has no COMPANY_ID or no SURVEY_ID column"},
  };
  for (const Case& c : cases) {
    testing::TempFolder dir;
    std::string path = dir.Write("s.csv", c.bytes).string();
    auto run = RunPxsurvey({"check", path});
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_EQ(run.out, "[PXView] The survey file " + path + " cannot be opened: " + c.reason + ".\n") << c.what;
  }
}

TEST(CheckOddFiles, NameInAWindowsCodePageOpens) {
  testing::TempFolder dir;
  std::string path = dir.Write("Umfrage M\xFCller.csv", kSurvey).string();
  auto run = RunPxsurvey({"check", path});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "page 1 M\xC3\xBC" "de\n");
}

TEST(CheckOddFiles, Utf8WithByteOrderMarkIsReadableSurvey) {
  testing::TempFolder dir;
  std::string utf8 = std::string("\xEF\xBB\xBF") + kSurvey;
  utf8.replace(utf8.find("M\xFC"), 2, "M\xC3\xBC");
  std::string path = dir.Write("bom.csv", utf8).string();
  auto run = RunPxsurvey({"check", path});
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "page 1 M\xC3\xBC" "de\n");
}

}  // namespace
}  // namespace px
