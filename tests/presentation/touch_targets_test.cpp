#include "presentation/touch_targets.h"

#include <gtest/gtest.h>

namespace px {
namespace {

TEST(NearestTarget, ATapNearABoxOrItsLabelMeansIt) {
  // Two option rows 45 pixels high, 10 apart: box and label each.
  const std::vector<Rect> targets{{10, 100, 40, 130}, {50, 100, 450, 145}, {10, 155, 40, 185}, {50, 155, 450, 200}};
  struct Case {
    const char* what;
    int x, y, target;
  };
  const Case cases[] = {
      {"on a label", 300, 120, 1},
      {"under the first box, beside its label", 20, 140, 0},
      {"between box and label, nearer the box", 42, 110, 0},
      {"in the gap, nearer the upper row", 300, 148, 1},
      {"in the gap, nearer the lower row", 300, 153, 3},
      {"too far below the last row", 300, 240, -1},
      {"right of the labels within reach", 470, 120, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestTarget(targets, c.x, c.y, 26), c.target) << c.what;
  EXPECT_EQ(NearestTarget({}, 0, 0, 26), -1);
}

}  // namespace
}  // namespace px
