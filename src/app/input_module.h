// Which input method the program asks Qt for, from the environment it was
// started in. A touch-only device has no keyboard, so a text answer needs an
// on-screen one: the system's own when one is set up (an input method module
// named in QT_IM_MODULE, or a Wayland compositor's keyboard, which Qt reaches
// through the text-input protocol), else Qt Virtual Keyboard.
#ifndef PXVIEW_APP_INPUT_MODULE_H_
#define PXVIEW_APP_INPUT_MODULE_H_

#include <string>

namespace px {

// The module to set as QT_IM_MODULE before the application object exists, or
// empty to leave the choice to the system. Null pointers are unset variables.
std::string InputModuleFor(const char* qt_im_module, const char* qpa_platform, const char* wayland_display);

constexpr char kVirtualKeyboardModule[] = "qtvirtualkeyboard";

}  // namespace px

#endif  // PXVIEW_APP_INPUT_MODULE_H_
