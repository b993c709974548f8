#include "platform/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>

namespace px {
namespace {

// 2024-02-29 23:59:58.500 UTC, a Thursday.
constexpr FileTime kLeapDayEvening = UnixMillisToFileTime(1709251198500LL);

TEST(FileTime, ConvertsToAndFromUnixMilliseconds) {
  EXPECT_EQ(FileTimeToUnixMillis(kUnixEpochFileTime), 0);
  EXPECT_EQ(FileTimeToUnixMillis(kLeapDayEvening), 1709251198500LL);
  // 1601-01-01 is 11644473600 seconds before 1970.
  EXPECT_EQ(FileTimeToUnixMillis(0), -11644473600000LL);
}

TEST(SettableClock, AdvancesTimeAndTicksTogether) {
  SettableClock clock(kLeapDayEvening);
  EXPECT_EQ(clock.UnixSeconds(), 1709251198);
  clock.Advance(1500);
  EXPECT_EQ(clock.NowUtc(), kLeapDayEvening + 15000000);
  EXPECT_EQ(clock.TickCount(), 1500u);
  clock.Advance(-5000);
  EXPECT_EQ(clock.TickCount(), 1500u);
  clock.Set(kUnixEpochFileTime);
  EXPECT_EQ(clock.UnixSeconds(), 0);
  EXPECT_EQ(clock.TickCount(), 1500u);
}

TEST(SettableClock, BreaksDownLocalTimeWithItsOffset) {
  SettableClock clock(kLeapDayEvening);
  LocalTime t = clock.NowLocal();
  EXPECT_EQ((std::array<int, 8>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond,
                                t.day_of_week}),
            (std::array<int, 8>{2024, 2, 29, 23, 59, 58, 500, 4}));
  clock.set_utc_offset_minutes(60);
  t = clock.NowLocal();
  EXPECT_EQ((std::array<int, 5>{t.year, t.month, t.day, t.hour, t.day_of_week}),
            (std::array<int, 5>{2024, 3, 1, 0, 5}));
  // Before 1970 the milliseconds still count forward within the second.
  ASSERT_TRUE(clock.ToLocal(UnixMillisToFileTime(-1), &t));
  EXPECT_EQ((std::array<int, 4>{t.year, t.hour, t.second, t.millisecond}),
            (std::array<int, 4>{1970, 0, 59, 999}));
}

TEST(SystemClock, AgreesWithTheHostAndTicksForward) {
  SystemClock clock;
  int64_t host = time(nullptr);
  EXPECT_NEAR(static_cast<double>(clock.UnixSeconds()), static_cast<double>(host), 2.0);
  uint64_t first = clock.TickCount();
  EXPECT_GE(clock.TickCount(), first);
  LocalTime local = clock.NowLocal();
  EXPECT_GE(local.year, 2024);
}

TEST(CurrentClock, IsReplaceableAndRestoresTheSystemClock) {
  SettableClock fake(kLeapDayEvening);
  SetClock(&fake);
  EXPECT_EQ(CurrentClock().NowUtc(), kLeapDayEvening);
  SetClock(nullptr);
  EXPECT_NE(CurrentClock().NowUtc(), kLeapDayEvening);
}

TEST(ScopedClock, PutsBackTheClockInstalledBefore) {
  SettableClock outer(kLeapDayEvening);
  SettableClock inner(kLeapDayEvening + 10000);
  {
    ScopedClock use_outer(&outer);
    {
      ScopedClock use_inner(&inner);
      EXPECT_EQ(&CurrentClock(), &inner);
    }
    EXPECT_EQ(&CurrentClock(), &outer);
  }
  EXPECT_NE(CurrentClock().NowUtc(), kLeapDayEvening);
}

}  // namespace
}  // namespace px
