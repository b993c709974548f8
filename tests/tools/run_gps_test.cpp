// pxsurvey run with a receiver: the fix a run is given with --gps, or a real
// gpsd fed from a recorded log. Positions from every hemisphere reach the
// upload file with their sign; a record without a fix never does.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/gpsd_driver.h"
#include "testing/gpsfake.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::RunPxsurvey;

class RunWithGps : public ::testing::Test {
 protected:
  void SetUp() override {
    // One page, then a "[GPS]" block whose fields N25, N26, N27 take latitude,
    // longitude and status.
    std::string survey;
    ASSERT_TRUE(ReadWholeFile(std::string(PX_TEST_DATA_DIR) + "/survey/gps_block.csv", &survey));
    survey_ = folder_.Write("gps_block.csv", survey).string();
    settings_ = folder_.Write("settings.ini", "[DATA]\ndeviceID=DEV\n").string();
  }

  testing::PxsurveyRun Run(const std::string& scenario, const std::vector<std::string>& extra,
                           const std::map<std::string, std::optional<std::string>>& env = {}) {
    std::vector<std::string> args{"run",        survey_,   "--scenario", folder_.Write("s.txt", scenario).string(),
                                  "--settings", settings_, "--workroot", (folder_.path() / "root").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPxsurvey(args, env);
  }

  // The value rows of the upload file, as pxsurvey export prints them.
  std::string Exported() {
    auto exported = RunPxsurvey({"export", (folder_.path() / "root" / "dont_delete" / "upload.txt").string()});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    return exported.out;
  }

  // Expects the interview DEV_1 with these three position values.
  void ExpectStored(const std::string& latitude, const std::string& longitude, const std::string& status) {
    const std::string exported = Exported();
    for (const std::string& row : {"N25,DEV_1," + latitude + "\n", "N26,DEV_1," + longitude + "\n",
                                   "N27,DEV_1,\"" + status + "\"\n"}) {
      EXPECT_NE(exported.find(row), std::string::npos) << row << exported;
    }
  }

  // gpsd where nobody listens: the run has no receiver.
  static std::map<std::string, std::optional<std::string>> NoGpsd() {
    return {{"PXVIEW_GPSD", "127.0.0.1:" + std::to_string(testing::GpsFake::FreePort())}};
  }

  testing::TempFolder folder_;
  std::string survey_;
  std::string settings_;
};

struct GivenFix {
  const char* title;
  const char* gps;  // --gps
  const char* latitude;
  const char* longitude;
  const char* status;
};

class RunWithGivenFix : public RunWithGps, public ::testing::WithParamInterface<GivenFix> {};

TEST_P(RunWithGivenFix, StoresAFixWithItsSignAndNothingWithoutOne) {
  const GivenFix& c = GetParam();
  auto run = Run("next\n", {"--gps", c.gps});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "page 1 Hello\nsaved DEV_1\nfinished\n");
  ExpectStored(c.latitude, c.longitude, c.status);
}

// Without a position the fields get what an interview without a receiver
// gets: zeros and "Sat: 0, Q:0", not the satellites of the rejected record.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunWithGivenFix,
    ::testing::Values(GivenFix{"south_east", "-37.78,175.31,8,1", "-37.780000", "175.310000", "Sat: 8, Q:1"},
                      GivenFix{"north_west", "40.7,-74.0,6,2", "40.700000", "-74.000000", "Sat: 6, Q:2"},
                      GivenFix{"zero_zero", "0,0,0,0", "0.000000", "0.000000", "Sat: 0, Q:0"},
                      GivenFix{"no_fix", "48.1,-11.5,7,0", "0.000000", "0.000000", "Sat: 0, Q:0"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(RunWithGps, WaitGpsGoesOnOnceAPositionIsHeldAndFailsWithALineWhenNoneComes) {
  auto run = Run("wait-gps 10\nnext\n", {"--gps", "-37.78,175.31,8,1"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "page 1 Hello\nsaved DEV_1\nfinished\n");

  run = Run("wait-gps 1\nnext\n", {"--gps", "0,0,0,0"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("line 1: wait-gps: no position arrived within 1 seconds"), std::string::npos) << run.err;

  run = Run("wait-gps 1\n", {}, NoGpsd());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("line 1: wait-gps: no GPS receiver is running"), std::string::npos) << run.err;
}

TEST_F(RunWithGps, WaitGpsStoresTheSouthernPositionARealGpsdReports) {
  if (!GpsdDriver::Available()) GTEST_SKIP() << "built without libgps";
  std::string missing = testing::GpsFake::MissingTools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::GpsFake gpsd;
  ASSERT_TRUE(gpsd.Start(std::string(PX_TEST_DATA_DIR) + "/platform/hamilton.nmea")) << gpsd.log();

  auto run = Run("wait-gps 20\nnext\n", {}, {{"PXVIEW_GPSD", gpsd.address()}});
  ASSERT_EQ(run.exit_code, 0) << run.err << gpsd.log();
  EXPECT_EQ(run.out, "page 1 Hello\nsaved DEV_1\nfinished\n");
  ExpectStored("-37.780000", "175.310000", "Sat: 8, Q:2");
}

}  // namespace
}  // namespace px
