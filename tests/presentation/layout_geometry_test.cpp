/*
 * Pins down the pixel arithmetic of the screen layout: scaling by density, the navigation and
 * status bars, the swipe that asks for detail and the size of a picture. Plain numbers and
 * rectangles go in and come out, so no window is needed. A ScreenScale holds a horizontal and a
 * vertical density measured against 96 dpi, and the bars derive their sizes from it, with a
 * thumb's 7 mm as the lower bound for the navigation buttons.
 */
#include <gtest/gtest.h>

#include "presentation/bar_geometry.h"
#include "presentation/control_metrics.h"
#include "presentation/screen_geometry.h"

namespace px {
namespace {

constexpr ScreenScale k96{96, 96};
constexpr int kScreenWidth = 240;

TEST(ScreenScale, RoundsToTheNearestPixel) {
  struct Case {
    int dpi;
    int n;
    int want;
  };
  const Case cases[] = {
      {96, 5, 5},    {96, 20, 20}, {120, 5, 6},   // 6.25
      {131, 5, 7},   // 6.82
      {130, 1, 1},   // 1.35
      {144, 1, 2},   // 1.5 rounds up
      {192, 15, 30}, {0, 10, 0},
  };
  for (const Case& c : cases) EXPECT_EQ((ScreenScale{c.dpi, c.dpi}.s(c.n)), c.want) << c.dpi << " " << c.n;
  // s_y goes by the vertical density: 5 × 192 / 96 = 10, where the horizontal 120 would give 6.
  EXPECT_EQ((ScreenScale{120, 192}.s_y(5)), 10);
  // The factor is the horizontal density over 96 without its fraction, so 191 still counts as 1.
  EXPECT_EQ((ScreenScale{191, 96}.factor()), 1);
  EXPECT_EQ((ScreenScale{192, 96}.factor()), 2);
}

TEST(NavigationBar, NextAloneTakesAllButTheScreenModeButton) {
  NavigationBarGeometry bar(kScreenWidth, k96, false, false);
  EXPECT_EQ(bar.height(), 27);  // a thumb: 20 pixels are 5.3 mm
  // The screen mode button keeps 30 of the 240 pixels at the right, which leaves 210 to share.
  EXPECT_EQ(bar.Button(0), (Rect{0, 0, 210, 27}));
  EXPECT_EQ(bar.screen_mode(), (Rect{210, 0, 240, 27}));
}

TEST(NavigationBar, BackCancelAndNextShareTheWidthInThatOrder) {
  NavigationBarGeometry bar(kScreenWidth, k96, true, true);
  EXPECT_EQ(bar.Button(0), (Rect{0, 0, 70, 27}));    // Back
  EXPECT_EQ(bar.Button(1), (Rect{70, 0, 140, 27}));  // Cancel
  EXPECT_EQ(bar.Button(2), (Rect{140, 0, 210, 27})); // Next
  EXPECT_EQ(bar.screen_mode(), (Rect{210, 0, 240, 27}));

  // Indexes count only the buttons shown: without Back, Cancel moves to 0 and Next to 1, each 210
  // / 2 = 105 wide.
  NavigationBarGeometry cancel_only(kScreenWidth, k96, false, true);
  EXPECT_EQ(cancel_only.Button(0), (Rect{0, 0, 105, 27}));
  EXPECT_EQ(cancel_only.Button(1), (Rect{105, 0, 210, 27}));
}

TEST(NavigationBar, EveryButtonIsAThumbHighAndWideWhileCaptionsKeepTheirDrawnSize) {
  struct Case {
    int dpi;
    int height;   // 20 × factor, or 7 mm where that is more
    int caption;  // 20 × factor − 2
    int screen_mode;
  };
  // The 7 mm are rounded up: at 120 dpi, 7 × 120 / 25.4 = 33.07 gives 34. The 30 pixels of the
  // screen mode button do not scale; from 120 dpi on the thumb is wider and decides.
  const Case cases[] = {
      {96, 27, 18, 30},   // 30 pixels are already 7.9 mm wide
      {120, 34, 18, 34},  {144, 40, 18, 40},
      {192, 53, 38, 53},  {288, 80, 58, 80},
  };
  for (const Case& c : cases) {
    const ScreenScale scale{c.dpi, c.dpi};
    NavigationBarGeometry bar(480, scale, true, false);
    EXPECT_EQ(bar.height(), c.height) << c.dpi;
    EXPECT_EQ(NavigationCaptionHeight(scale), c.caption) << c.dpi;
    EXPECT_EQ(bar.screen_mode(), (Rect{480 - c.screen_mode, 0, 480, c.height})) << c.dpi;
    EXPECT_EQ(bar.share(), (480 - c.screen_mode) / 2) << c.dpi;
    EXPECT_GE(bar.Button(1).height(), TouchTarget(c.dpi)) << c.dpi;
    EXPECT_GE(bar.screen_mode().width(), TouchTarget(c.dpi)) << c.dpi;
  }
}

TEST(NavigationBar, TheStatusBarGrowsWithTheWholeDensityFactorOnly) {
  EXPECT_EQ(StatusBarHeight(k96), 17);
  // 150 / 96 is 1 as a whole number, so the bar has the same height as at 96 dpi.
  EXPECT_EQ(StatusBarHeight(ScreenScale{150, 150}), 17);
  EXPECT_EQ(StatusBarHeight(ScreenScale{192, 192}), 34);
}

TEST(StatusBar, SwipeFromTheRightQuarterOverHalfTheScreenAsksForDetail) {
  struct Case {
    int press;
    int release;
    bool detail;
  };
  // Both limits are strict: 200 to 79 travels 121 pixels and counts, 200 to 80 travels exactly 120
  // and does not.
  const Case cases[] = {
      {200, 60, true},
      {170, 20, false},  // 170 is not in the right quarter (> 180)
      {181, 60, true},   {180, 0, false},
      {200, 90, false},  // 110 is not more than half (120)
      {200, 79, true},   {200, 80, false},
      {200, 200, false},  // a tap
      {-1, 0, false},     // a release without a press
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDetailSwipe(c.press, c.release, kScreenWidth), c.detail) << c.press << "->" << c.release;
  }
}

TEST(PictureRect, PicturesKeepTheirProportionsAndOnlyWideOnesShrink) {
  // The area is 230 wide, so a picture of exactly 230 still keeps its own size.
  const Rect area{5, 40, 235, 315};
  EXPECT_EQ(PictureRect(area, 400, 300), (Rect{5, 40, 235, 40 + 172}));  // 230 × 172.5 cut to 172
  EXPECT_EQ(PictureRect(area, 230, 100), (Rect{5, 40, 235, 140}));       // fits: own height
  EXPECT_EQ(PictureRect(area, 100, 50), (Rect{5, 40, 105, 90}));  // narrower: its own size, not stretched
  EXPECT_EQ(PictureRect(area, 0, 0), (Rect{5, 40, 5, 40}));       // nothing loaded: no size
}

}  // namespace
}  // namespace px
