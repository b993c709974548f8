/*
 * Picks the rectangle nearest to a tap by its distance along each axis.
 */
#include "presentation/touch_targets.h"

#include <algorithm>
#include <cstdint>

namespace px {
namespace {

// How far `value` lies outside [low, high).
int64_t Outside(int value, int low, int high) {
  if (value < low) return static_cast<int64_t>(low) - value;
  // `high` itself lies outside: 30 against [10, 30) gives 1.
  if (value >= high) return static_cast<int64_t>(value) - high + 1;
  return 0;
}

}  // namespace

int NearestTarget(const std::vector<Rect>& targets, int x, int y, int reach) {
  int nearest = -1;
  int64_t best = 0;
  for (size_t i = 0; i < targets.size(); ++i) {
    const Rect& r = targets[i];
    const int64_t dx = Outside(x, r.left, r.right);
    const int64_t dy = Outside(y, r.top, r.bottom);
    // The axes are checked apart, so with reach 5 a corner point 5 off both ways still counts, at
    // squared distance 50.
    if (dx > reach || dy > reach) continue;
    const int64_t distance = dx * dx + dy * dy;
    if (nearest < 0 || distance < best) {
      nearest = static_cast<int>(i);
      best = distance;
    }
  }
  return nearest;
}

}  // namespace px
