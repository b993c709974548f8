// Right-to-left surveys: which languages read from the right, and the one
// transformation that turns a left-to-right layout into its mirror image.
// The geometry rules stay written for left to right; a right-to-left page is
// laid out by them and then mirrored, so both directions share every rule.
#ifndef PXVIEW_PRESENTATION_TEXT_DIRECTION_H_
#define PXVIEW_PRESENTATION_TEXT_DIRECTION_H_

#include "presentation/screen_geometry.h"

namespace px {

// Arabic, Hebrew, Farsi and Urdu, by their primary language numbers.
bool IsRightToLeftLanguage(int language_id);

// `rect` inside an area `area_width` wide as seen in a mirror: what lay d
// pixels from the area's left edge lies d pixels from its right edge.
// Mirroring twice gives the rectangle back.
Rect MirroredRect(const Rect& rect, int area_width);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_TEXT_DIRECTION_H_
