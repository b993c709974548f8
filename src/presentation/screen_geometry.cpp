#include "presentation/screen_geometry.h"

namespace px {

Rect PictureRect(const Rect& area, int picture_width, int picture_height) {
  const int area_width = area.width();
  int width = picture_width;
  int height = picture_height;
  if (picture_width > area_width) {
    width = area_width;
    height = static_cast<int>(static_cast<double>(area_width) / picture_width * picture_height);
  }
  return Rect{area.left, area.top, area.left + width, area.top + height};
}

}  // namespace px
