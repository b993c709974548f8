// The device a desktop run imitates, as PXVIEW_SCREEN spells it:
// "<width>x<height>@<dpi>", for example "240x320@96".
#ifndef PXVIEW_PRESENTATION_DEVICE_SCREEN_SETTING_H_
#define PXVIEW_PRESENTATION_DEVICE_SCREEN_SETTING_H_

#include <string_view>

#include "presentation/screen_geometry.h"

namespace px {

struct DeviceScreenSetting {
  int width = 0;
  int height = 0;
  ScreenScale scale;  // the same density both ways
};

// False (and `out` unchanged) unless `text` is exactly three positive
// decimal numbers in that form, none above 100000.
bool ParseDeviceScreenSetting(std::string_view text, DeviceScreenSetting* out);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_DEVICE_SCREEN_SETTING_H_
