// The options every pxsurvey subcommand shares, run through the real binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using testing::RunPxsurvey;
using testing::TempFolder;

// Keeps a PXVIEW_SETTINGS set on the tester's machine out of the run; a settings file named there
// could change what these cases print.
const std::map<std::string, std::optional<std::string>> kNoSettingsEnv{{"PXVIEW_SETTINGS", std::nullopt}};

TEST(PxsurveyOptions, HelpListsCommandsAndOptions) {
  for (const char* flag : {"--help", "-h"}) {
    testing::PxsurveyRun run = RunPxsurvey({flag});
    EXPECT_EQ(run.exit_code, 0);
    for (const char* part : {"--settings FILE", "--workroot DIR", "setting SECTION KEY", "exit status"}) {
      EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
  }
  // The same command without its SECTION and KEY is bad usage and exits 2, so --help has to win
  // over the argument check.
  EXPECT_EQ(RunPxsurvey({"setting", "--help"}).exit_code, 0);
}

TEST(PxsurveyOptions, BadUsageExits2WithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // An empty value after "=" counts as missing just like an option at the end of the line, and a
  // repeated option is refused instead of letting the last one win.
  const Case cases[] = {
      {{}, "usage: pxsurvey"},
      {{"no-such-command"}, "unknown command 'no-such-command'"},
      {{"setting", "DATA", "workroot", "--settings"}, "--settings needs a value"},
      {{"--workroot="}, "--workroot needs a value"},
      {{"--workroot", "/tmp/a", "--workroot", "/tmp/b", "setting", "DATA", "workroot"}, "--workroot is given twice"},
      {{"setting", "DATA"}, "usage: pxsurvey setting"},
  };
  for (const Case& c : cases) {
    testing::PxsurveyRun run = RunPxsurvey(c.args, kNoSettingsEnv);
    EXPECT_EQ(run.exit_code, 2) << c.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // The message goes to stderr alone, so a script that captures stdout never mistakes it for a
    // setting's value.
    EXPECT_EQ(run.out, "") << c.err;
  }
}

TEST(PxsurveyOptions, WorksBelowAFreshTemporaryWorkRootByDefault) {
  testing::PxsurveyRun first = RunPxsurvey({"setting", "DATA", "workroot"}, kNoSettingsEnv);
  testing::PxsurveyRun second = RunPxsurvey({"setting", "DATA", "workroot"}, kNoSettingsEnv);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // rfind with position 0 matches only at the start, so this is a prefix test: the folder lies
  // directly in the temporary folder and its name begins with "pxsurvey-".
  EXPECT_EQ(first.out.rfind((fs::temp_directory_path() / "pxsurvey-").string(), 0), 0u) << first.out;
  EXPECT_EQ(first.out.substr(first.out.size() - 2), "/\n");
  EXPECT_NE(first.out, second.out);
  // The temporary work root goes with the run.
  EXPECT_FALSE(fs::exists(first.out.substr(0, first.out.size() - 1)));
}

TEST(PxsurveyOptions, WorkRootOptionMayFollowTheCommandAndIsCreated) {
  TempFolder dir;
  // The space in the name checks that the path travels as one argument.
  fs::path root = dir.path() / "new root";
  testing::PxsurveyRun run = RunPxsurvey({"setting", "--workroot", root.string(), "DATA", "workroot"}, kNoSettingsEnv);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, root.string() + "/\n");
  EXPECT_TRUE(IsFolder(root));

  dir.Write("a file", "x");
  // A plain file cannot serve as a work root, so the run must fail and not replace it.
  run = RunPxsurvey({"--workroot=" + (dir.path() / "a file").string(), "setting", "DATA", "workroot"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("cannot use the work root"), std::string::npos) << run.err;
}

TEST(PxsurveyOptions, ReadsTheSettingsFileWithoutReplacingItsWorkRoot) {
  TempFolder dir;
  // C3 A4 is "ä" in UTF-8; the value must come out with the same bytes. Its workroot differs from
  // the folders the runs use, so writing that back would show in the final comparison.
  const std::string ini = "[DATA]\nworkroot=/home/anna/\ndeviceID=Ger\xC3\xA4t 7\n";
  fs::path file = dir.Write("settings.ini", ini);

  testing::PxsurveyRun run = RunPxsurvey({"--settings", file.string(), "setting", "DATA", "deviceID"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Ger\xC3\xA4t 7\n");
  run = RunPxsurvey({"setting", "DATA", "workroot", "--workroot", dir.path().string()},
                    {{"PXVIEW_SETTINGS", file.string()}});
  EXPECT_EQ(run.out, dir.path().string() + "/\n");
  // A key the file lacks exits 1, distinct from the 2 of bad usage, and still prints a line.
  run = RunPxsurvey({"setting", "DATA", "missing"}, {{"PXVIEW_SETTINGS", file.string()}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "missing\n");

  std::string after;
  ASSERT_TRUE(ReadWholeFile(file, &after));
  EXPECT_EQ(after, ini);

  // A folder exists but cannot be read as a file, which is reported as a usage error.
  run = RunPxsurvey({"--settings", dir.path().string(), "setting", "DATA", "x"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("cannot read the settings file"), std::string::npos) << run.err;
}

TEST(PxsurveyOptions, DoubleDashPassesOptionLookingArgumentsOn) {
  TempFolder dir;
  fs::path file = dir.Write("settings.ini", "[--workroot]\n--x=y\n");
  // Without the "--", "--workroot" would be read as the option and "--x" as its folder, leaving no
  // section or key to look up.
  testing::PxsurveyRun run = RunPxsurvey({"--settings", file.string(), "setting", "--", "--workroot", "--x"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "y\n");
}

}  // namespace
}  // namespace px
