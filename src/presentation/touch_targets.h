// Where a tap that hits no control goes: a finger is wider than the gap
// between two option rows or than a table cell's box, so a tap near a box or
// its label still means that box.
#ifndef PXVIEW_PRESENTATION_TOUCH_TARGETS_H_
#define PXVIEW_PRESENTATION_TOUCH_TARGETS_H_

#include <vector>

#include "presentation/screen_geometry.h"

namespace px {

// The index of the target nearest to (x, y) among those whose rectangle,
// grown by `reach` on every side, holds the point; -1 when none does. A
// point inside a rectangle is at distance 0; of equally near targets the
// first wins.
int NearestTarget(const std::vector<Rect>& targets, int x, int y, int reach);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_TOUCH_TARGETS_H_
