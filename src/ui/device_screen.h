// The screen the program lays its pages and bars out for: the device a
// desktop run imitates (PXVIEW_SCREEN), else the primary screen with the
// density its window system reports (see ScreenDensity). Read once, at first
// use, as the device reads its density once.
#ifndef PXVIEW_UI_DEVICE_SCREEN_H_
#define PXVIEW_UI_DEVICE_SCREEN_H_

#include "presentation/device_screen_setting.h"

namespace px {

const DeviceScreenSetting& DeviceScreen();

// Fixes the device screen for the rest of the run (pxsurvey run, tests).
void SetDeviceScreen(const DeviceScreenSetting& screen);

}  // namespace px

#endif  // PXVIEW_UI_DEVICE_SCREEN_H_
