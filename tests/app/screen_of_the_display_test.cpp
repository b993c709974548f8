// PXView on a real X display: with no PXVIEW_SCREEN it takes the display's own
// density, and a field tapped into brings up Qt's on-screen keyboard with the
// field and the navigation bar above it. Each case starts a virtual display
// and runs this test program again on it (the window system and the input
// method are chosen when the program starts), where the frame is built and
// measured.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QInputMethod>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <array>
#include <string>

#include "app/main_frame.h"
#include "presentation/bar_geometry.h"
#include "presentation/control_metrics.h"
#include "testing/screenshot.h"
#include "testing/xvfb_display.h"
#include "ui/control_bar_menu.h"
#include "ui/device_screen.h"
#include "ui/edit_my.h"
#include "ui/view.h"
#include "ui/view_fixture.h"

namespace px {
namespace {

constexpr char kChildDpi[] = "PXVIEW_TEST_DISPLAY_DPI";
constexpr char kChildKeyboard[] = "PXVIEW_TEST_DISPLAY_KEYBOARD";

// Runs this program again on `display` with the environment `settings`
// ("NAME=value ..."), running only `test`; its exit status and output.
int RunOnDisplay(const std::string& display, const std::string& settings, const char* test, std::string* output) {
  const std::string command = "env -u PXVIEW_SCREEN -u QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORM=xcb DISPLAY=" +
                              display + " " + settings + " /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_filter=" + test + " 2>&1";
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return -1;
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), child)) *output += buffer.data();
  return pclose(child);
}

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
  std::string output;
  EXPECT_EQ(RunOnDisplay(display.display(), std::string(kChildDpi) + "=" + std::to_string(GetParam()),
                         "ScreenOfTheDisplay.Measured", &output),
            0)
      << output;
  EXPECT_NE(output.find("screen xcb: " + std::to_string(GetParam()) + " dpi"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Densities, OnAVirtualDisplay, ::testing::Values(192, 96));

// Runs on the virtual display with Qt's keyboard: a tap on a field low on a
// long page raises the keyboard; the field scrolls into sight above it, the
// navigation bar stays above it and the menu bar of normal mode sits at the
// top; going back to full screen lowers the keyboard.
TEST(ScreenOfTheDisplay, KeyboardMeasured) {
  if (getenv(kChildKeyboard) == nullptr) GTEST_SKIP() << "runs only on the virtual display of the case below";
  ScopedSettings settings;
  FakeDocument document;
  CItemPage* page = document.AddPage(u"Wie zufrieden sind Sie?");
  for (const char16_t* text : {u"sehr", u"eher", u"teils", u"eher nicht", u"gar nicht", u"weiß nicht", u"keine Angabe"}) {
    AddChild<CItemOption>(page, text);
  }
  CItemEdit* remark = AddChild<CItemEdit>(page, u"");
  CMainFrame frame([] { return true; });
  frame.view()->SetDocument(&document);
  frame.OnCommand(2014);
  frame.view()->OnUpdate();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  frame.activateWindow();
  QTest::qWait(200);
  const CPXView::Entry* entry = frame.view()->FindEntryByItem(remark);
  ASSERT_NE(entry, nullptr);
  QWidget* field = entry->control;

  // The field lies below where the keyboard will be; tap it with a finger.
  frame.view()->ensureWidgetVisible(field);
  QTest::qWait(50);
  QPointingDevice* finger = QTest::createTouchDevice();
  const QPoint on_field = field->mapTo(&frame, field->rect().center());
  QTest::touchEvent(frame.windowHandle(), finger).press(0, on_field);
  QTest::touchEvent(frame.windowHandle(), finger).release(0, on_field);
  QInputMethod* input = QGuiApplication::inputMethod();
  EXPECT_TRUE(QTest::qWaitFor([&] { return input->isVisible() && !input->keyboardRectangle().isEmpty(); }, 10000));
  QTest::qWait(300);
  EXPECT_EQ(frame.mode(), ScreenMode::kNormal);
  const QRect keyboard = input->keyboardRectangle().toRect();
  const QRect field_on_screen(field->mapToGlobal(QPoint(0, 0)), field->size());
  const QRect viewport_on_screen(frame.view()->viewport()->mapToGlobal(QPoint(0, 0)), frame.view()->viewport()->size());
  printf("keyboard %d..%d, field %d..%d, navigation bar bottom %d\n", keyboard.top(), keyboard.bottom(),
         field_on_screen.top(), field_on_screen.bottom(),
         frame.view()->navigation_bar()->mapToGlobal(QPoint(0, frame.view()->navigation_bar()->height())).y());
  EXPECT_LE(field_on_screen.bottom(), keyboard.top());
  EXPECT_TRUE(viewport_on_screen.contains(field_on_screen));
  EXPECT_LE(frame.view()->navigation_bar()->mapToGlobal(QPoint(0, frame.view()->navigation_bar()->height())).y(),
            keyboard.top());
  EXPECT_TRUE(frame.menu_bar()->isVisible());
  EXPECT_EQ(frame.menu_bar()->y(), 0);
  EXPECT_GE(frame.menu_bar()->height(), TouchTarget(192));
  testing::SaveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0), "text-page-keyboard-480x800@192");

  frame.OnCommand(2014);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !input->isVisible(); }, 5000));
  EXPECT_FALSE(frame.menu_bar()->isVisible());
  // Qt Virtual Keyboard 6.4 at times corrupts the heap in its teardown once the
  // X connection is gone (seen on a loaded machine); everything this case
  // measures is done, so the child ends here with its verdict.
  fflush(stdout);
  _exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(OnAVirtualDisplayWithQtsKeyboard, AFieldTappedIntoStaysAboveTheKeyboard) {
  const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforminputcontexts/libqtvirtualkeyboardplugin.so");
  if (!QFile::exists(plugin)) GTEST_SKIP() << "Qt Virtual Keyboard is not installed (make deps installs it)";
  testing::XvfbDisplay display;
  if (!display.Start(480, 800, 192)) GTEST_SKIP() << display.error();
  std::string output;
  EXPECT_EQ(RunOnDisplay(display.display(),
                         std::string(kChildKeyboard) + "=1 QT_IM_MODULE=qtvirtualkeyboard",
                         "ScreenOfTheDisplay.KeyboardMeasured", &output),
            0)
      << output;
  EXPECT_NE(output.find("keyboard "), std::string::npos) << output;
}

}  // namespace
}  // namespace px
