// The screen's density and the scaling of lengths given for 96 dots per inch,
// shared by the layout and by the items whose sizes depend on the screen.
#ifndef PXVIEW_PLATFORM_SCREEN_SCALE_H_
#define PXVIEW_PLATFORM_SCREEN_SCALE_H_

namespace px {

// The screen's dots per inch, read once, and the scaling built on them.
struct ScreenScale {
  int dpi_x = 96;
  int dpi_y = 96;

  // s(n) = (n × X + 48) / 96, rounded to the nearest pixel.
  int s(int n) const { return (n * dpi_x + 48) / 96; }
  int s_y(int n) const { return (n * dpi_y + 48) / 96; }
  // The whole-number factor for bar sizes and fonts: 1 below 192 dpi.
  int factor() const { return dpi_x / 96; }
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_SCREEN_SCALE_H_
