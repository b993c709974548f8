#include <gtest/gtest.h>

#include "presentation/device_screen_setting.h"

namespace px {
namespace {

TEST(DeviceScreenSettingTest, ReadsWidthHeightAndDensity) {
  DeviceScreenSetting screen;
  ASSERT_TRUE(ParseDeviceScreenSetting("240x320@96", &screen));
  EXPECT_EQ(screen.width, 240);
  EXPECT_EQ(screen.height, 320);
  EXPECT_EQ(screen.scale.dpi_x, 96);
  EXPECT_EQ(screen.scale.dpi_y, 96);
  ASSERT_TRUE(ParseDeviceScreenSetting("16384x16384@1200", &screen));
  EXPECT_EQ(screen.scale.dpi_x, 1200);
}

TEST(DeviceScreenSettingTest, RefusesEveryOtherFormAndKeepsTheOldValue) {
  for (const char* bad : {"", "240x320", "240x320@", "x320@96", "240x320@96x", "240X320@96", "-240x320@96",
                          "0x320@96", "240x320@0", "240 x320@96", "999999x320@96", "240x320@96@96",
                          // Beyond any device; a page would take minutes to lay out.
                          "480x800@10000", "480x800@1201", "16385x800@96", "480x16385@96"}) {
    DeviceScreenSetting screen{1, 2, ScreenScale{3, 3}};
    EXPECT_FALSE(ParseDeviceScreenSetting(bad, &screen)) << bad;
    EXPECT_EQ(screen.width, 1) << bad;
  }
}

}  // namespace
}  // namespace px
