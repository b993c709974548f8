#include "presentation/text_direction.h"

#include <gtest/gtest.h>

#include "presentation/ui_text.h"

namespace px {
namespace {

TEST(TextDirection, ArabicHebrewFarsiAndUrduReadFromTheRight) {
  for (int language : {1, 13, 41, 32}) EXPECT_TRUE(IsRightToLeftLanguage(language)) << language;
  for (int language : {0, 7, 9, 12, 25, 33}) EXPECT_FALSE(IsRightToLeftLanguage(language)) << language;
}

TEST(TextDirection, AMirroredRectangleKeepsItsDistanceFromTheOtherEdge) {
  EXPECT_EQ(MirroredRect(Rect{5, 10, 20, 25}, 240), (Rect{220, 10, 235, 25}));
  EXPECT_EQ(MirroredRect(Rect{0, 0, 240, 20}, 240), (Rect{0, 0, 240, 20}));
  const Rect r{17, 3, 90, 40};
  EXPECT_EQ(MirroredRect(MirroredRect(r, 217), 217), r);
}

}  // namespace
}  // namespace px
