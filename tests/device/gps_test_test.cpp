#include "device/gps_test.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/scripted_gps.h"

namespace px {
namespace {

// Counts the worker's refresh requests and lets the test wait for the next.
class Refreshes {
 public:
  std::function<void()> Callback() {
    return [this] {
      ++count_;
      posted_.Set();
    };
  }
  // Waits for a refresh request and consumes it.
  bool Next() {
    bool got = posted_.Wait(5000);
    posted_.Reset();
    return got;
  }
  int count() const { return count_; }

 private:
  std::atomic<int> count_{0};
  ManualResetEvent posted_;
};

// A fix the test shows as kBerlinText.
GpsPosition BerlinFix() {
  GpsPosition fix;
  fix.latitude = 52.5;
  fix.longitude = 13.25;
  fix.fix_type = 1;
  fix.satellites_used = 5;
  return fix;
}
constexpr char16_t kBerlinText[] = u"Lat: 52.500000\r\nLon: 13.250000\r\nSat: 5";

class GpsTestTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGpsDriverFactory(gps_.Factory()); }
  void TearDown() override { SetGpsDriverFactory(nullptr); }

  ScriptedGps gps_;
  Refreshes refreshes_;
};

TEST(GpsTestText, ShowsLatitudeLongitudeAndSatellites) {
  GpsPosition p;
  p.latitude = 48.137154;
  p.longitude = -11.5;
  p.satellites_used = 7;
  EXPECT_EQ(GpsTestText(p), u"Lat: 48.137154\r\nLon: -11.500000\r\nSat: 7");
}

TEST_F(GpsTestTest, WithoutAReceiverTheWorkerOnlyWaitsAndStops) {
  gps_.set_can_open(false);
  GpsTest test(refreshes_.Callback());
  EXPECT_TRUE(test.Start());
  EXPECT_EQ(test.text(), u"Cannot open GPS!!!");
  test.Stop();
  EXPECT_EQ(refreshes_.count(), 0);
  EXPECT_EQ(gps_.open_drivers(), 0);
}

TEST_F(GpsTestTest, ShowsEachNewPositionOnceAndSearchesWhileThereIsNone) {
  GpsTest test(refreshes_.Callback());
  ASSERT_TRUE(test.Start());
  EXPECT_EQ(test.text(), u"Search GPS-Pos!!!");
  EXPECT_EQ(gps_.open_drivers(), 1);

  // A record without a fix, or at exactly 0/0, is no position: still searching.
  gps_.Push(GpsPosition());
  gps_.Push({0, 0, 0, 2, 4});
  GpsPosition fix = BerlinFix();
  gps_.Push(fix);
  ASSERT_TRUE(refreshes_.Next());
  EXPECT_EQ(test.text(), kBerlinText);

  // The same fix again is left alone; a change in any shown field is not.
  fix.fix_type = 2;
  gps_.Push(fix);
  fix.satellites_used = 6;
  gps_.Push(fix);
  ASSERT_TRUE(refreshes_.Next());
  EXPECT_EQ(test.text(), u"Lat: 52.500000\r\nLon: 13.250000\r\nSat: 6");

  // Losing the fix goes back to searching; south and west are shown signed.
  gps_.Push({0, 52.5, 13.25, 0, 3});
  ASSERT_TRUE(refreshes_.Next());
  EXPECT_EQ(test.text(), u"Search GPS-Pos!!!");
  gps_.Push({0, -37.78, -74.0, 1, 8});
  ASSERT_TRUE(refreshes_.Next());
  test.Stop();
  EXPECT_EQ(refreshes_.count(), 4);
  EXPECT_EQ(test.text(), u"Lat: -37.780000\r\nLon: -74.000000\r\nSat: 8");
  EXPECT_EQ(gps_.open_drivers(), 0);
}

TEST_F(GpsTestTest, StartingAgainWhileRunningKeepsTheReceiverAndTheShownFix) {
  GpsTest test(refreshes_.Callback());
  ASSERT_TRUE(test.Start());
  gps_.Push(BerlinFix());
  ASSERT_TRUE(refreshes_.Next());

  EXPECT_TRUE(test.Start());
  EXPECT_EQ(test.text(), kBerlinText);
  EXPECT_EQ(gps_.open_drivers(), 1);
  test.Stop();
  EXPECT_EQ(gps_.open_drivers(), 0);
}

}  // namespace
}  // namespace px
