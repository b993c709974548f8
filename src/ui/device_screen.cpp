#include "ui/device_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace px {
namespace {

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
    screen.scale = ScreenScale{qRound(primary->logicalDotsPerInchX()), qRound(primary->logicalDotsPerInchY())};
  }
  return screen;
}

}  // namespace

const DeviceScreenSetting& DeviceScreen() {
  if (!Stored()) Stored() = ReadDeviceScreen();
  return *Stored();
}

void SetDeviceScreen(const DeviceScreenSetting& screen) { Stored() = screen; }

}  // namespace px
