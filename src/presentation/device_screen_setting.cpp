#include "presentation/device_screen_setting.h"

namespace px {
namespace {

// Reads a decimal number from 1 to `largest` up to `stop` (or the end when stop is 0).
bool ReadNumber(std::string_view& text, char stop, int largest, int* out) {
  int value = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] != stop; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    if (value > largest) return false;
  }
  if (i == 0 || value == 0) return false;
  if (stop != 0 && i == text.size()) return false;
  text.remove_prefix(i == text.size() ? i : i + 1);
  *out = value;
  return true;
}

}  // namespace

bool ParseDeviceScreenSetting(std::string_view text, DeviceScreenSetting* out) {
  DeviceScreenSetting screen;
  int dpi = 0;
  if (!ReadNumber(text, 'x', kLargestScreenSide, &screen.width) ||
      !ReadNumber(text, '@', kLargestScreenSide, &screen.height) || !ReadNumber(text, 0, kLargestScreenDpi, &dpi) ||
      !text.empty()) {
    return false;
  }
  screen.scale = ScreenScale{dpi, dpi};
  *out = screen;
  return true;
}

}  // namespace px
