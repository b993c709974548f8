// pxsurvey run: interviews played through the program's own view, saved
// into the upload file and read back with pxsurvey export.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/demo_survey.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::kDemoInterview;
using testing::RunPxsurvey;

constexpr char kDemoPages[] =
    "page 1 Willkommen\n"
    "page 2 Laden\n"
    "page 3 Haeufigkeit\n"
    "[Fehler] Zu wenig Optionen gew\xC3\xA4hlt!\n"
    "page 4 Produkte\n"
    "page 5 Haushalt\n"
    "[Fehler] Eingabe erforderlich!\n"
    "page 6 Anregungen\n"
    "page 5 Haushalt\n"
    "page 6 Anregungen\n"
    "page 7 Zufriedenheit\n"
    "page 8 Wartezeit\n"
    "clock: Stopuhr stoppen\n"
    "page 9 Schaufenster\n"
    "photo N903: Foto \xC3\xBC" "berschreiben\n"
    "page 10 Kommentar\n"
    "record Sprachnotiz: Aufnahme beenden\n"
    "record Sprachnotiz: Aufnahme \xC3\xBC" "berschreiben\n"
    "page 11 Ende\n";

// A scenario and the line its run reports on stderr.
struct ScenarioCase {
  const char* scenario;
  const char* error;
};

class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bytes = testing::DemoSurveyBytes();
    ASSERT_FALSE(bytes.empty());
    survey_ = folder_.Write("demo.csv", bytes).string();
    settings_ = folder_.Write("settings.ini", "[DATA]\ndeviceID=00A1B2\nbutton_back=1\nbutton_cancel=1\n").string();
  }

  testing::PxsurveyRun Run(const std::string& scenario, std::vector<std::string> extra = {},
                           std::map<std::string, std::optional<std::string>> env = {}) {
    std::vector<std::string> args{"run",        survey_,   "--scenario", folder_.Write("s.txt", scenario).string(),
                                  "--settings", settings_, "--workroot", work_root()};
    args.insert(args.end(), extra.begin(), extra.end());
    env["PXVIEW_SCREEN"] = "240x320@96";
    return RunPxsurvey(args, env);
  }
  // Runs a scenario that must end with `exit_code` and its line on stderr.
  testing::PxsurveyRun ExpectRefused(const ScenarioCase& c, int exit_code) {
    auto run = Run(c.scenario);
    EXPECT_EQ(run.exit_code, exit_code) << c.scenario;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.scenario << "\n" << run.err;
    return run;
  }
  std::string work_root() const { return (folder_.path() / root_name_).string(); }
  std::string upload_file() const { return work_root() + "/dont_delete/upload.txt"; }

  testing::TempFolder folder_;
  std::string survey_;
  std::string settings_;
  // The upload file's state lives in the settings: new settings, new root.
  std::string root_name_ = "root";
};

TEST_F(RunCommand, TwoInterviewsAreSavedAndExported) {
  const std::string scenario = std::string(kDemoInterview) + "open " + survey_ + "\n" + kDemoInterview;
  const std::string shots = (folder_.path() / "shots").string();
  auto run = Run(scenario, {"--clock", "2026-12-16T10:00:00Z", "--screenshots", shots});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, std::string(kDemoPages) + "saved 00A1B2_1\nfinished\n" + kDemoPages + "saved 00A1B2_2\nfinished\n");

  auto exported = RunPxsurvey({"export", upload_file()});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  for (const char* row : {"DEMO1,PX,N303,00A1B2_1,1\n", "DEMO1,PX,N451,00A1B2_1,Kaffee\n",
                          "DEMO1,PX,N602,00A1B2_2,Mehr Vollkorn<br>bitte\n", "DEMO1,PX,N725,00A1B2_2,1\n",
                          // The virtual clock: the run opens at --clock and each step takes a second.
                          "PX,DEMO1,00A1B2_1,1797415200000,34000\n", "PX,DEMO1,00A1B2_2,1797415235000,34000\n"}) {
    EXPECT_NE(exported.out.find(row), std::string::npos) << row << exported.out;
  }

  // One picture per page laid out and per capture, named by the step that showed it.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(shots)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // Per interview 13 pages laid out (5 and 6 twice), the stopwatch, the photo and the recording's start and stop.
  ASSERT_EQ(names.size(), 34u);
  EXPECT_EQ(names[0], "step000-page01.png");
  EXPECT_EQ(names[1], "step002-page02.png");
  EXPECT_EQ(names[17], "step033-page01.png");  // the second interview's first page, after "open"
  std::string png;
  ASSERT_TRUE(ReadWholeFile(shots + "/" + names[1], &png));
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(RunCommand, CancelEndsTheRunOnlyWhenConfirmed) {
  auto run = Run("next\ncancel no\nexpect-page Laden\ncancel yes\nnext\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out,
            "page 1 Willkommen\npage 2 Laden\n[Abbrechen?] Abbrechen?\n[Abbrechen?] Abbrechen?\nfinished\n");
  EXPECT_NE(run.err.find("line 5: next: no page is shown"), std::string::npos) << run.err;
  // Nothing was saved: the upload file holds no interview.
  auto exported = RunPxsurvey({"export", upload_file()});
  EXPECT_EQ(exported.out.find("00A1B2_1"), std::string::npos) << exported.out;
}

TEST_F(RunCommand, TheGpsFixIsSavedWithTheInterview) {
  auto run = Run(kDemoInterview, {"--gps", "48.1173,11.516667,7,2", "--device-id", "DEV9"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("saved DEV9_1\n"), std::string::npos) << run.out;
  auto exported = RunPxsurvey({"export", upload_file()});
  for (const char* row : {"N995,DEV9_1,48.117300\n", "N996,DEV9_1,11.516667\n", "N997,DEV9_1,\"Sat: 7, Q:2\"\n"}) {
    EXPECT_NE(exported.out.find(row), std::string::npos) << row << exported.out;
  }
  // --device-id is the run's own: the settings file keeps its id.
  std::string settings;
  ASSERT_TRUE(ReadWholeFile(settings_, &settings));
  EXPECT_NE(settings.find("deviceID=00A1B2"), std::string::npos) << settings;
}

TEST_F(RunCommand, AStepThatCannotBeDoneNamesItsLine) {
  const ScenarioCase cases[] = {
      {"next\nexpect-page Haushalt\n", "line 2: expect-page: expected page Haushalt, shown page 2 Laden"},
      {"next\nnext\ncheck N999\n", "line 3: check: no checkbox or option N999 on the page shown"},
      {"next\nnext\ntype N303 x\n", "line 3: type: no input field N303 on the page shown"},
      {"photo N903\n", "line 1: photo: no capture field N903 on the page shown"},
      {"open missing.csv\n", "line 1: open: the survey missing.csv did not open"},
  };
  for (const ScenarioCase& c : cases) ExpectRefused(c, 1);
  // Without the setting the navigation bar has no Back button to tap.
  settings_ = folder_.Write("plain.ini", "[DATA]\ndeviceID=00A1B2\n").string();
  root_name_ = "plain";
  ExpectRefused({"next\nback\n", "line 2: back: the navigation bar has no such button"}, 1);
}

TEST_F(RunCommand, AScenarioThatIsNotOneIsRefusedBeforeTheRun) {
  const ScenarioCase cases[] = {
      {"next\n\n# comment\njump 3\n", "line 4: unknown command 'jump'"},
      {"cancel maybe\n", "line 1: cancel needs yes or no"},
      {"wait -1\n", "line 1: wait needs a number of seconds"},
      {"wait-gps soon\n", "line 1: wait-gps needs a number of seconds"},
      {"check\n", "line 1: check needs a node id or name"},
      {"next now\n", "line 1: unexpected text after next: 'now'"},
      {"collect\n", "line 1: collect needs a file"},
  };
  for (const ScenarioCase& c : cases) EXPECT_EQ(ExpectRefused(c, 2).out, "") << c.scenario;
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{"--clock", "2026-02-30T10:00:00Z"},
        {"--gps", "48,11"},
        {"--gps", "91,11,7,2"},
        {"--seed", "x"},
        {"--screenshots", "/proc/no-such-folder"}}) {
    EXPECT_EQ(Run("next\n", extra).exit_code, 2) << extra[0];
  }
}

// The member ids of the interviews in an upload file, as exported.
std::string ExportedTimes(const std::string& upload) {
  auto exported = RunPxsurvey({"export", upload});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  const size_t times = exported.out.find("teilnahmezeit");
  return times == std::string::npos ? exported.out : exported.out.substr(times);
}

TEST_F(RunCommand, ACollectionBetweenTwoRunsLosesNoInterview) {
  ASSERT_EQ(Run(kDemoInterview).exit_code, 0);
  std::filesystem::rename(upload_file(), folder_.path() / "collected.txt");
  auto run = Run(kDemoInterview);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("saved 00A1B2_1\n"), std::string::npos) << run.out;
  EXPECT_NE(ExportedTimes(upload_file()).find(",00A1B2_1,"), std::string::npos);
  EXPECT_NE(ExportedTimes((folder_.path() / "collected.txt").string()).find(",00A1B2_1,"), std::string::npos);
}

TEST_F(RunCommand, ACollectionBetweenTwoInterviewsOfOneRunLosesNeither) {
  const std::string collected = (folder_.path() / "collected.txt").string();
  // Once between the interviews, once while the second one runs.
  for (const std::string& at : {std::string("collect ") + collected + "\n" + "open " + survey_ + "\n",
                                std::string("open ") + survey_ + "\ncollect " + collected + "\n"}) {
    SCOPED_TRACE(at);
    std::filesystem::remove(collected);
    root_name_ += "x";
    auto run = Run(std::string(kDemoInterview) + at + kDemoInterview);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.find("Fehler beim speichern"), std::string::npos) << run.out;
    const std::string collected_times = ExportedTimes(collected);
    const std::string fresh_times = ExportedTimes(upload_file());
    EXPECT_NE(collected_times.find(",00A1B2_1,"), std::string::npos) << collected_times;
    EXPECT_NE(fresh_times.find(",00A1B2_1,"), std::string::npos) << fresh_times;
  }
  // Nothing left to collect.
  ExpectRefused({(std::string("collect ") + collected + "-2\ncollect " + collected + "-3\n").c_str(),
                 "line 2: collect: there is no upload file to collect"},
                1);
}

TEST_F(RunCommand, AnInterviewThatCannotBeSavedFailsTheRun) {
  ASSERT_EQ(Run(kDemoInterview).exit_code, 0);
  // The new file cannot be flushed to the disk beside the old one.
  auto run = Run(kDemoInterview, {},
                 {{"LD_PRELOAD", PX_KILL_AT_STEP_LIBRARY},
                  {"PX_KILL_ARM", "/dont_delete/upload.txt.tmp"},
                  {"PX_FAIL_AT", "1"},
                  {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("[ERROR] Fehler beim speichern!\nfinished\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("could not be saved"), std::string::npos) << run.err;
}

TEST_F(RunCommand, ASurveyWithALogicFileIsConvertedAsTheSelectionDoes) {
  const std::string logic = testing::DemoLogicBytes();
  ASSERT_FALSE(logic.empty());
  folder_.Write("demo.pxl", logic);
  auto run = Run("expect-page Willkommen\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "demo.PX"));
  EXPECT_FALSE(std::filesystem::exists(survey_));
}

}  // namespace
}  // namespace px
