// PXView started on a real X display with no PXVIEW_SCREEN takes the display's
// own density. Each case starts a virtual display and runs this test program
// again on it (the toolkit's window system is chosen when the program starts),
// where the frame is built and measured.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <array>
#include <string>

#include "app/main_frame.h"
#include "presentation/bar_geometry.h"
#include "testing/xvfb_display.h"
#include "ui/control_bar_menu.h"
#include "ui/device_screen.h"
#include "ui/view.h"
#include "ui/view_fixture.h"

namespace px {
namespace {

constexpr char kChildDpi[] = "PXVIEW_TEST_DISPLAY_DPI";

// Runs in the program started on the display: a frame as PXView builds it,
// full screen, measured against the layout of the expected density.
TEST(ScreenOfTheDisplay, Measured) {
  const char* expected = getenv(kChildDpi);
  if (expected == nullptr) GTEST_SKIP() << "runs only on the virtual display of the cases below";
  const int dpi = atoi(expected);
  ScopedSettings settings;
  FakeDocument document;
  document.AddPage(u"Start");
  CMainFrame frame([] { return true; });
  frame.view()->SetDocument(&document);
  frame.OnCommand(2014);
  frame.view()->OnUpdate();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QTest::qWait(100);

  EXPECT_EQ(DeviceScreen().scale.dpi_x, dpi);
  EXPECT_EQ(DeviceScreen().scale.dpi_y, dpi);
  EXPECT_EQ(frame.size(), QSize(480, 800));
  EXPECT_EQ(frame.view()->navigation_bar()->height(), NavigationBarHeight(ScreenScale{dpi, dpi}));
  printf("screen %s: %d dpi, bottom bar %d px high\n", qPrintable(QGuiApplication::platformName()),
         DeviceScreen().scale.dpi_x, frame.view()->navigation_bar()->height());
}

class OnAVirtualDisplay : public ::testing::TestWithParam<int> {};

TEST_P(OnAVirtualDisplay, DrawsAtTheDisplaysDensityWithoutASetting) {
  testing::XvfbDisplay display;
  if (!display.Start(480, 800, GetParam())) GTEST_SKIP() << display.error();
  const std::string command = "env -u PXVIEW_SCREEN -u QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORM=xcb DISPLAY=" +
                              display.display() + " " + kChildDpi + "=" + std::to_string(GetParam()) +
                              " /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_filter=ScreenOfTheDisplay.Measured 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), child)) output += buffer.data();
  const int status = pclose(child);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("screen xcb: " + std::to_string(GetParam()) + " dpi"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Densities, OnAVirtualDisplay, ::testing::Values(192, 96));

}  // namespace
}  // namespace px
