// The status and navigation bars on a 240-pixel-wide screen at 96 dpi.
#include <gtest/gtest.h>

#include "device/settings_keys.h"
#include "ui/ui_fixture.h"
#include "ui/button_html.h"
#include "ui/control_bar_menu.h"
#include "ui/control_bar_text.h"
#include "ui/qt_rect.h"

namespace px {
namespace {

class BarsTest : public ::testing::Test {
 protected:
  void SetUp() override { UseSmallDeviceScreen(); }

  Rect Span(const CControlBarMenu& bar, int id) { return FromQRect(bar.button(id)->geometry()); }

  ScopedSettings settings_;
  CommandRecorder frame_;
};

TEST_F(BarsTest, NextAloneTakesTheWidthLeftOfTheScreenModeButton) {
  CControlBarMenu bar(&frame_, kNavigationBarId);
  EXPECT_EQ(bar.height(), 27);  // a thumb high: 20 pixels would be 5.3 mm
  EXPECT_EQ(bar.button(kCommandBack), nullptr);
  EXPECT_EQ(bar.button(kCommandCancel), nullptr);
  EXPECT_EQ(Span(bar, kCommandNext), (Rect{0, 0, 210, 27}));
  EXPECT_EQ(Span(bar, kCommandScreenMode), (Rect{210, 0, 240, 27}));
  EXPECT_EQ(bar.button(kCommandNext)->display_text(), u"Next");
  EXPECT_EQ(bar.button(kCommandNext)->font_height(), 18) << "the caption keeps its drawn size";
}

TEST_F(BarsTest, BackCancelAndNextShareTheWidthInThatOrder) {
  settings_.store().WriteInt(kSectionData, kKeyButtonBack, 1);
  settings_.store().WriteInt(kSectionData, kKeyButtonCancel, 1);
  CControlBarMenu bar(&frame_, kNavigationBarId);
  EXPECT_EQ(Span(bar, kCommandBack), (Rect{0, 0, 70, 27}));
  EXPECT_EQ(Span(bar, kCommandCancel), (Rect{70, 0, 140, 27}));
  EXPECT_EQ(Span(bar, kCommandNext), (Rect{140, 0, 210, 27}));
  EXPECT_EQ(bar.button(kCommandBack)->display_text(), u"");
  bar.RefreshCaptions();
  EXPECT_EQ(bar.button(kCommandBack)->display_text(), u"Back");
  EXPECT_EQ(bar.button(kCommandCancel)->display_text(), u"Cancel");
}

TEST_F(BarsTest, ButtonClicksGoOnToTheFrame) {
  settings_.store().WriteInt(kSectionData, kKeyButtonCancel, 1);
  CControlBarMenu bar(&frame_, kNavigationBarId);
  bar.button(kCommandNext)->click();
  bar.button(kCommandCancel)->click();
  bar.button(kCommandScreenMode)->click();
  EXPECT_EQ(frame_.commands, (std::vector<int>{kCommandNext, kCommandCancel, kCommandScreenMode}));
  bar.setEnabled(false);
  Tap(bar.button(kCommandNext), QPoint(5, 5));
  EXPECT_EQ(frame_.commands.size(), 3u);
}

TEST_F(BarsTest, StatusTextIsShownWithoutMarkup) {
  CControlBarText bar(&frame_, kStatusBarId);
  EXPECT_EQ(bar.height(), 17);
  bar.SetWindowText(u"<b>Seite</b>: 1 von 3");
  EXPECT_EQ(bar.GetWindowText(), u"Seite: 1 von 3");
}

TEST_F(BarsTest, OnlyALongStrokeFromTheRightQuarterAsksForDetails) {
  struct Stroke {
    int from, to;
    bool details;
  };
  const Stroke strokes[] = {
      {200, 60, true},    // starts right of 180, runs 140 > 120
      {170, 20, false},   // 170 is not right of 180
      {200, 90, false},   // 110 is not more than 120
      {200, 200, false},  // a tap
  };
  for (const Stroke& s : strokes) {
    CommandRecorder frame;
    CControlBarText bar(&frame, kStatusBarId);
    Press(&bar, QPoint(s.from, 5));
    Release(&bar, QPoint(s.to, 5));
    EXPECT_TRUE(frame.commands.empty()) << "posted, not sent";
    DeliverPosted();
    EXPECT_EQ(frame.commands == std::vector<int>{kCommandShowDetails}, s.details) << s.from << "->" << s.to;
  }
}

TEST_F(BarsTest, AReleaseWithoutAPressAsksForNothing) {
  CControlBarText bar(&frame_, kStatusBarId);
  Release(&bar, QPoint(10, 5));
  DeliverPosted();
  EXPECT_TRUE(frame_.commands.empty());
}

}  // namespace
}  // namespace px
