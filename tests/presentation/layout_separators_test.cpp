#include "presentation/separator_list.h"

#include <gtest/gtest.h>

namespace px {
namespace {

using Values = std::vector<int>;

TEST(Separators, QuestionPageHasLinesFromTheFirstChoiceOnButNotUnderTheLastRow) {
  SeparatorList lines;
  lines.AddUnderItem(30);  // a text before the first option: no line
  lines.Add(50);           // option label
  lines.Add(70);           // option label ...
  lines.MoveLast(95);      // ... whose attached field now closes the row
  lines.AddUnderItem(120); // a text after the options
  lines.Add(140);          // last option
  EXPECT_EQ(lines.values(), (Values{50, 95, 120, 140}));
  lines.EndPage();
  EXPECT_EQ(lines.values(), (Values{50, 95, 120}));
}

TEST(Separators, PageWithoutChoicesOrWithOneRowHasNoLines) {
  SeparatorList lines;
  lines.AddUnderItem(30);
  lines.AddUnderItem(60);
  lines.EndPage();
  EXPECT_TRUE(lines.empty());

  lines.Add(40);  // a table with a single row
  lines.EndPage();
  EXPECT_TRUE(lines.empty());
  lines.MoveLast(10);  // nothing to move: the line is added
  EXPECT_EQ(lines.values(), Values{10});
}

TEST(Separators, LinesFollowTheScrollAndSitTwoPointsLow) {
  SeparatorList lines;
  lines.Add(50);
  lines.Add(100);
  const Rect client{0, 0, 226, 283};
  EXPECT_EQ(lines.Lines(client, 0, ScreenScale{96, 96}),
            (std::vector<Rect>{{5, 52, 221, 53}, {5, 102, 221, 103}}));
  EXPECT_EQ(lines.Lines(client, 40, ScreenScale{96, 96}),
            (std::vector<Rect>{{5, 12, 221, 13}, {5, 62, 221, 63}}));
  // At 192 dpi: inset s(5) = 10, height s_y(1) = 2, offset (96 + 192) / 192 = 1.
  EXPECT_EQ(lines.Lines(client, 0, ScreenScale{192, 192}),
            (std::vector<Rect>{{10, 51, 216, 53}, {10, 101, 216, 103}}));
}

}  // namespace
}  // namespace px
