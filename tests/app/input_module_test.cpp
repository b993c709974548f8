/*
 * Checks, in one table, which Qt input module is chosen from the input method, platform and
 * Wayland display settings. An empty result leaves the choice to Qt.
 */
#include "app/input_module.h"

#include <gtest/gtest.h>

namespace px {
namespace {

TEST(InputModule, TheSystemsInputMethodWhenOneIsSetUpElseQtsOnScreenKeyboard) {
  struct Case {
    const char* im_module;
    const char* platform;
    const char* wayland_display;
    const char* module;
  };
  // A null pointer stands for an unset variable and "" for an empty one; both count as not set. A
  // module already named gives an empty result, even qtvirtualkeyboard itself.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "qtvirtualkeyboard"},  // X11 without an input method
      {"", "", "", "qtvirtualkeyboard"},
      {"ibus", nullptr, nullptr, ""},
      {"fcitx", "xcb", nullptr, ""},
      {"qtvirtualkeyboard", nullptr, nullptr, ""},
      {nullptr, nullptr, "wayland-0", ""},  // Qt takes the compositor's keyboard
      {nullptr, "wayland", "wayland-0", ""},
      {nullptr, "wayland-egl", nullptr, ""},
      {nullptr, "xcb", "wayland-0", "qtvirtualkeyboard"},  // X11 asked for under a compositor
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InputModuleFor(c.im_module, c.platform, c.wayland_display), c.module)
        << (c.im_module ? c.im_module : "-") << " " << (c.platform ? c.platform : "-") << " "
        << (c.wayland_display ? c.wayland_display : "-");
  }
}

}  // namespace
}  // namespace px
