// Screen geometry shared by the page layout, the bars and the image windows.
// Lengths are given for 96 dots per inch and scaled to the screen's density.
#ifndef PXVIEW_PRESENTATION_SCREEN_GEOMETRY_H_
#define PXVIEW_PRESENTATION_SCREEN_GEOMETRY_H_

#include "platform/screen_scale.h"

namespace px {

// A rectangle in device pixels; right and bottom lie just outside it.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Where a picture goes in an area: at the area's top-left corner, in its own
// size, or, when wider than the area, scaled down to the area's width with
// its proportions kept. A narrower picture is never stretched.
Rect PictureRect(const Rect& area, int picture_width, int picture_height);

// The furthest a container may scroll content `content_height` high through
// a page `page` high; 0 when the content is lower than the page.
inline int ScrollLimit(int content_height, int page) {
  const int limit = content_height - page + 1;
  return limit > 0 ? limit : 0;
}

// How much of a window's bottom, the window spanning `top` to `bottom` on the
// screen, an on-screen keyboard spanning `keyboard_top` to `keyboard_bottom`
// covers: the room the window keeps free under its content. 0 when the
// keyboard is elsewhere or empty.
inline int KeyboardCover(int top, int bottom, int keyboard_top, int keyboard_bottom) {
  if (keyboard_bottom <= keyboard_top || keyboard_top >= bottom || keyboard_bottom <= top) return 0;
  return bottom - (keyboard_top > top ? keyboard_top : top);
}

}  // namespace px

#endif  // PXVIEW_PRESENTATION_SCREEN_GEOMETRY_H_
