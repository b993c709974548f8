/*
 * Settles the screen's size and scale at the first request and keeps them for later ones. A screen
 * given to SetDeviceScreen beforehand wins, then a PXVIEW_SCREEN that parses, then the primary
 * screen. For the last, Qt's figures and, where available, the X server's are collected in one
 * report from which ScreenDensity derives the scale.
 */
#include "ui/device_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

#include "presentation/screen_density.h"

#ifdef PX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace px {
namespace {

// The X server's screen and its size in millimetres, which the server's -dpi
// or DisplaySize set. Qt reports the RandR output's size instead, which a
// virtual or badly described display gives at 96 dpi.
std::optional<PhysicalSize> X11ScreenSize() {
#ifdef PX_HAVE_XCB
  // Null when the program runs on a platform other than X11.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(x11->connection()));
  if (roots.rem <= 0 || roots.data == nullptr) return std::nullopt;
  const xcb_screen_t& screen = *roots.data;
  return PhysicalSize{screen.width_in_pixels, screen.height_in_pixels,
                      static_cast<double>(screen.width_in_millimeters), static_cast<double>(screen.height_in_millimeters)};
#else
  return std::nullopt;
#endif
}

// The one copy both DeviceScreen and SetDeviceScreen work on, created at the first call and empty
// until one of them fills it.
std::optional<DeviceScreenSetting>& Stored() {
  static std::optional<DeviceScreenSetting> screen;
  return screen;
}

DeviceScreenSetting ReadDeviceScreen() {
  DeviceScreenSetting screen;
  const QByteArray setting = qgetenv("PXVIEW_SCREEN");
  if (ParseDeviceScreenSetting(setting.toStdString(), &screen)) return screen;
  if (!setting.isEmpty()) {
    qWarning("PXVIEW_SCREEN=%s is ignored: expected %s", setting.constData(), kDeviceScreenSettingForm);
  }
  if (const QScreen* primary = QGuiApplication::primaryScreen()) {
    screen.width = primary->geometry().width();
    screen.height = primary->geometry().height();
    const double ratio = primary->devicePixelRatio();
    ScreenReport report{primary->logicalDotsPerInchX(), primary->logicalDotsPerInchY(), ratio, {}};
    // Qt gives the geometry in device-independent pixels; the ratio turns it into real ones, so
    // 1280 at 1.5 becomes 1920.
    report.physical.push_back(PhysicalSize{qRound(screen.width * ratio), qRound(screen.height * ratio),
                                           primary->physicalSize().width(), primary->physicalSize().height()});
    if (std::optional<PhysicalSize> server = X11ScreenSize()) report.physical.push_back(*server);
    screen.scale = ScreenDensity(report);
  }
  return screen;
}

}  // namespace

const DeviceScreenSetting& DeviceScreen() {
  // Without an override, QGuiApplication must exist by the first call: a result read without a
  // primary screen is kept too.
  if (!Stored()) Stored() = ReadDeviceScreen();
  return *Stored();
}

// Once a screen is stored this overwrites it in place, so references from DeviceScreen see the new
// values, while sizes already computed from the old ones stay.
void SetDeviceScreen(const DeviceScreenSetting& screen) { Stored() = screen; }

}  // namespace px
