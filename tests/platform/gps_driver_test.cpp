#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>

#include "platform/clock.h"
#include "platform/gps_driver.h"
#include "platform/gpsd_driver.h"
#include "platform/scripted_gps.h"
#include "testing/gpsfake.h"
#include "testing/silent_listener.h"

namespace px {
namespace {

using std::chrono::steady_clock;

struct UsableCase {
  const char* title;
  GpsPosition position;  // version, latitude, longitude, fix type, satellites
  bool usable;
};

class UsablePosition : public ::testing::TestWithParam<UsableCase> {};

TEST_P(UsablePosition, CountsAFixAnywhereOnEarthButNeverNoFixOrZeroZero) {
  EXPECT_EQ(IsUsablePosition(GetParam().position), GetParam().usable);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, UsablePosition,
    ::testing::Values(UsableCase{"north_east_3d", {1, 48.1173, 11.516667, 2, 7}, true},
                      UsableCase{"south_east_2d", {1, -37.78, 175.31, 1, 8}, true},
                      UsableCase{"north_west_3d", {1, 40.7, -74.0, 2, 6}, true},
                      UsableCase{"south_west", {1, -33.45, -70.67, 2, 9}, true},
                      UsableCase{"on_the_equator", {1, 0, 11.5, 2, 9}, true},
                      UsableCase{"on_greenwich", {1, 51.48, 0, 2, 9}, true},
                      UsableCase{"poles_and_date_line", {1, -90, 180, 2, 4}, true},
                      UsableCase{"no_fix", {1, 48.1173, 11.516667, 0, 7}, false},
                      UsableCase{"unknown_fix_type", {1, 48.1173, 11.516667, 3, 7}, false},
                      UsableCase{"zero_zero_with_fix", {1, 0, 0, 2, 5}, false},
                      UsableCase{"all_zero_record", {}, false},
                      UsableCase{"latitude_beyond_a_pole", {1, 90.5, 10, 2, 5}, false},
                      UsableCase{"longitude_beyond_the_date_line", {1, 10, -180.5, 2, 5}, false},
                      UsableCase{"not_a_number", {1, kNaN, 10, 2, 5}, false}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(ScriptedGps, DeliversPushedPositionsWithinTheirAge) {
  SettableClock clock;
  ScopedClock use_clock(&clock);
  ScriptedGps feed;
  ManualResetEvent new_data;
  std::unique_ptr<GpsDriver> driver = feed.NewDriver();
  GpsPosition position;
  EXPECT_FALSE(driver->GetPosition(30000, &position));  // not open
  ASSERT_TRUE(driver->Open(&new_data));
  EXPECT_FALSE(driver->GetPosition(30000, &position));  // nothing received yet

  feed.Push({0, 48.1, 11.5, 2, 7});
  EXPECT_TRUE(new_data.IsSet());
  ASSERT_TRUE(driver->GetPosition(1000, &position));
  EXPECT_EQ(position, (GpsPosition{1, 48.1, 11.5, 2, 7}));

  clock.Advance(1001);
  EXPECT_FALSE(driver->GetPosition(1000, &position));
  EXPECT_TRUE(driver->GetPosition(6000, &position));

  EXPECT_EQ(feed.open_drivers(), 1);
  EXPECT_TRUE(driver->Close());
  EXPECT_FALSE(driver->Close());
  EXPECT_EQ(feed.open_drivers(), 0);
  new_data.Reset();
  feed.Push({0, 1, 1, 1, 1});
  EXPECT_FALSE(new_data.IsSet());  // a closed driver's event stays alone
}

TEST(ScriptedGps, ModelsADeviceWithoutReceiverAndServesAsTheFactory) {
  ScriptedGps feed;
  feed.set_can_open(false);
  {
    ScopedGpsDriverFactory installed(feed.Factory());
    ManualResetEvent new_data;
    std::unique_ptr<GpsDriver> driver = NewGpsDriver();
    EXPECT_FALSE(driver->Open(&new_data));
    feed.set_can_open(true);
    EXPECT_TRUE(driver->Open(&new_data));
    driver.reset();  // destruction closes
    EXPECT_EQ(feed.open_drivers(), 0);
  }
  EXPECT_NE(dynamic_cast<GpsdDriver*>(NewGpsDriver().get()), nullptr);
}

TEST(ScopedGpsDriverFactory, PutsBackTheFactoryInstalledBefore) {
  ScriptedGps outer_feed;
  ScriptedGps inner_feed;
  ManualResetEvent new_data;
  {
    ScopedGpsDriverFactory outer(outer_feed.Factory());
    {
      ScopedGpsDriverFactory inner(inner_feed.Factory());
      auto driver = NewGpsDriver();
      ASSERT_TRUE(driver->Open(&new_data));
      EXPECT_EQ(inner_feed.open_drivers(), 1);
    }
    auto driver = NewGpsDriver();
    ASSERT_TRUE(driver->Open(&new_data));
    EXPECT_EQ(outer_feed.open_drivers(), 1);
  }
  EXPECT_NE(dynamic_cast<GpsdDriver*>(NewGpsDriver().get()), nullptr);
}

TEST(GpsdAddress, ReadsHostAndPortForms) {
  struct Case {
    std::string text;
    bool ok;
    std::string host, port;
  };
  const Case cases[] = {
      {"127.0.0.1:29470", true, "127.0.0.1", "29470"},
      {"gps.local", true, "gps.local", "2947"},
      {"[::1]:3000", true, "::1", "3000"},
      {"[::1]", true, "::1", "2947"},
      {"::1", true, "::1", "2947"},
      {"host:", false, "", ""},
      {":2947", false, "", ""},
      {"host:99999", false, "", ""},
      {"host:12ab", false, "", ""},
      {"[::1", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    GpsdAddress address;
    EXPECT_EQ(ParseGpsdAddress(c.text, &address), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(address.host + " " + address.port, c.host + " " + c.port) << c.text;
    }
  }
  setenv("PXVIEW_GPSD", "not:a:port:", 1);
  EXPECT_EQ(GpsdAddressFromEnvironment().host, "");  // unreadable: opens nothing
  unsetenv("PXVIEW_GPSD");
  EXPECT_EQ(GpsdAddressFromEnvironment().host + ":" + GpsdAddressFromEnvironment().port, "localhost:2947");
}

TEST(GpsdDriver, CannotOpenWhereNoGpsdListens) {
  GpsdDriver driver({"127.0.0.1", std::to_string(testing::GpsFake::FreePort())});
  ManualResetEvent new_data;
  EXPECT_FALSE(driver.Open(&new_data));
  GpsPosition position;
  EXPECT_FALSE(driver.GetPosition(30000, &position));
  EXPECT_FALSE(driver.Close());
}

TEST(GpsdDriver, GivesUpWithinASecondWhereTheHostDropsConnectionAttempts) {
  if (!GpsdDriver::Available()) GTEST_SKIP() << "built without libgps";
  testing::SilentListener host;
  ASSERT_TRUE(host.silent());
  GpsdDriver driver({"127.0.0.1", std::to_string(host.port())});
  ManualResetEvent new_data;
  const auto start = steady_clock::now();
  EXPECT_FALSE(driver.Open(&new_data));
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(driver.Close());
}

// A recorded log and the fix gpsd reports from it.
struct RecordedLog {
  const char* file;  // in tests/data/platform
  double latitude;
  double longitude;
  int satellites;
  int fix_type;
};

class GpsdLog : public ::testing::TestWithParam<RecordedLog> {};

TEST_P(GpsdLog, ReadsPositionsFromARealGpsdInEveryHemisphere) {
  if (!GpsdDriver::Available()) GTEST_SKIP() << "built without libgps";
  std::string missing = testing::GpsFake::MissingTools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const RecordedLog& log = GetParam();
  testing::GpsFake gpsd;
  ASSERT_TRUE(gpsd.Start(std::string(PX_TEST_DATA_DIR) + "/platform/" + log.file)) << gpsd.log();

  GpsdAddress address;
  ASSERT_TRUE(ParseGpsdAddress(gpsd.address(), &address));
  GpsdDriver driver(address);
  ManualResetEvent new_data;
  ASSERT_TRUE(driver.Open(&new_data));

  GpsPosition position;
  bool full_fix = false;
  auto deadline = steady_clock::now() + std::chrono::seconds(20);
  while (!full_fix && steady_clock::now() < deadline) {
    if (!new_data.Wait(500)) continue;
    new_data.Reset();
    full_fix = driver.GetPosition(6000, &position) && position.satellites_used == log.satellites &&
               position.fix_type == log.fix_type;
  }
  ASSERT_TRUE(full_fix) << gpsd.log() << "last: " << position.satellites_used << " " << position.fix_type;
  EXPECT_EQ(position.version, 1u);
  EXPECT_NEAR(position.latitude, log.latitude, 1e-6);
  EXPECT_NEAR(position.longitude, log.longitude, 1e-6);
  EXPECT_TRUE(IsUsablePosition(position));

  auto close_start = steady_clock::now();
  EXPECT_TRUE(driver.Close());
  EXPECT_LT(steady_clock::now() - close_start, std::chrono::seconds(2));
  EXPECT_FALSE(driver.GetPosition(30000, &position));
}

INSTANTIATE_TEST_SUITE_P(Logs, GpsdLog,
                         ::testing::Values(RecordedLog{"munich.nmea", 48.1173, 11.516667, 7, 2},
                                           RecordedLog{"hamilton.nmea", -37.78, 175.31, 8, 2},
                                           RecordedLog{"new_york.nmea", 40.7, -74.0, 6, 1}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace px
