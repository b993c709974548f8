#include "platform/event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace px {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(ManualResetEvent, StaysSignalledUntilReset) {
  ManualResetEvent event;
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_TRUE(event.Wait(kWaitForever));  // a second waiter also passes
  event.Reset();
  EXPECT_FALSE(event.IsSet());
  EXPECT_TRUE(ManualResetEvent(true).IsSet());
}

TEST(ManualResetEvent, WaitTimesOutAfterRoughlyTheTimeout) {
  ManualResetEvent event;
  auto start = steady_clock::now();
  EXPECT_FALSE(event.Wait(50));
  EXPECT_GE(steady_clock::now() - start, milliseconds(45));
}

TEST(ManualResetEvent, WakesAWaiterInAnotherThread) {
  ManualResetEvent ready;
  ManualResetEvent done;
  std::thread worker([&] {
    if (ready.Wait(5000)) done.Set();
  });
  std::this_thread::sleep_for(milliseconds(10));
  ready.Set();
  EXPECT_TRUE(done.Wait(5000));
  worker.join();
}

TEST(WaitForAny, ReturnsTheFirstSignalledEventOrTimesOut) {
  ManualResetEvent stop;
  ManualResetEvent data;
  EXPECT_EQ(WaitForAny({&stop, &data}, 20), kWaitTimedOut);
  data.Set();
  EXPECT_EQ(WaitForAny({&stop, &data}, 0), 1);
  stop.Set();
  EXPECT_EQ(WaitForAny({&stop, &data}, 0), 0);

  stop.Reset();
  data.Reset();
  std::thread setter([&] {
    std::this_thread::sleep_for(milliseconds(10));
    stop.Set();
  });
  EXPECT_EQ(WaitForAny({&stop, &data}, 5000), 0);
  setter.join();
}

}  // namespace
}  // namespace px
