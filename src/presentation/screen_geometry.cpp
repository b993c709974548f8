#include "presentation/screen_geometry.h"

namespace px {

Rect PictureRect(const Rect& area, int picture_width, int picture_height) {
  const int width = area.width();
  int height = picture_height;
  if (picture_width > width) {
    height = static_cast<int>(static_cast<double>(width) / picture_width * picture_height);
  }
  return Rect{area.left, area.top, area.right, area.top + height};
}

}  // namespace px
