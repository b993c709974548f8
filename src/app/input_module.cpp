#include "app/input_module.h"

#include <string_view>

namespace px {
namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string InputModuleFor(const char* qt_im_module, const char* qpa_platform, const char* wayland_display) {
  if (IsSet(qt_im_module)) return "";
  const std::string_view platform = IsSet(qpa_platform) ? qpa_platform : "";
  // Qt takes Wayland when asked to, or by itself when a compositor runs and
  // no other window system was named.
  const bool wayland = platform.substr(0, 7) == "wayland" || (platform.empty() && IsSet(wayland_display));
  return wayland ? "" : kVirtualKeyboardModule;
}

}  // namespace px
