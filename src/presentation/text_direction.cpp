/*
 * Tells right-to-left languages by number and mirrors rectangles: the left and right edges swap
 * roles, so a mirrored rectangle keeps its width.
 */
#include "presentation/text_direction.h"

#include "presentation/ui_text.h"

namespace px {

bool IsRightToLeftLanguage(int language_id) {
  switch (language_id) {
    case kLanguageArabic:
    case kLanguageHebrew:
    case kLanguageFarsi:
    case kLanguageUrdu:
      return true;
    default:
      return false;
  }
}

Rect MirroredRect(const Rect& rect, int area_width) {
  // In an area 100 wide, left 10 and right 30 become left 70 and right 90.
  return Rect{area_width - rect.right, rect.top, area_width - rect.left, rect.bottom};
}

}  // namespace px
