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

// The form and bounds accepted, for messages about a refused setting. Beyond
// the bounds no real device lies, and laying out a page would take minutes.
constexpr int kLargestScreenSide = 16384;
constexpr int kLargestScreenDpi = 1200;
constexpr char kDeviceScreenSettingForm[] =
    "<width>x<height>@<dpi> with width and height from 1 to 16384 and dpi from 1 to 1200";

// False (and `out` unchanged) unless `text` is exactly three positive
// decimal numbers in that form, within the bounds above.
bool ParseDeviceScreenSetting(std::string_view text, DeviceScreenSetting* out);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_DEVICE_SCREEN_SETTING_H_
