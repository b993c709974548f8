// The density a page is laid out with when no device is imitated: the one of
// the screen the program is on, from what the window system tells about it.
#ifndef PXVIEW_PRESENTATION_SCREEN_DENSITY_H_
#define PXVIEW_PRESENTATION_SCREEN_DENSITY_H_

#include <vector>

#include "presentation/screen_geometry.h"

namespace px {

// A physical size the window system reports for `width` × `height` device
// pixels: an output's (from its panel) or the X server's screen's (set by
// its -dpi or DisplaySize, which Qt does not pass on).
struct PhysicalSize {
  int width = 0;
  int height = 0;
  double width_mm = 0;  // 0 when not reported
  double height_mm = 0;
};

// What the toolkit reports for a screen, with the physical sizes the window
// system gives. Qt draws each of its pixels `pixel_ratio` device pixels wide.
struct ScreenReport {
  double logical_dpi_x = 96;
  double logical_dpi_y = 96;
  double pixel_ratio = 1;
  std::vector<PhysicalSize> physical;
};

// The screen's density in device pixels per inch is the logical one times the
// pixel ratio: the window system's own scaling (Xft.dpi, a Wayland scale, the
// desktop's setting) wins. Where it reports none (96 dpi) but a plausible
// physical size, as X11 does without Xft.dpi, the highest physical density
// wins when it is higher. A physical size is plausible when both sides are
// given, the density lies from 50 to 1200 dpi and both directions agree
// within a fifth. A physical density within 2 % of a step of 24 dpi is that
// step, since the millimetres come rounded.
//
// The result is per toolkit pixel (the device density divided by the pixel
// ratio), since the widgets are placed in toolkit pixels: with a ratio of 1
// it is the device density itself.
ScreenScale ScreenDensity(const ScreenReport& report);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_SCREEN_DENSITY_H_
