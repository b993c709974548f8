#include <gtest/gtest.h>

#include "presentation/bar_geometry.h"
#include "presentation/control_metrics.h"

namespace px {
namespace {

constexpr ScreenScale k96{96, 96};
constexpr ScreenScale k192{192, 192};

TEST(ControlMetrics, LabelsAndFieldsGrowWithTheDensity) {
  EXPECT_EQ(FontPixelHeight(LabelFontSize(14, k96), k96), 18);
  EXPECT_EQ(FontPixelHeight(LabelFontSize(14, k192), k192), 44);  // (14 + 8) x 2
  EXPECT_EQ(ControlPadding(k96), 5);
  EXPECT_EQ(ControlPadding(k192), 10);
}

TEST(ControlMetrics, FieldHoldsItsLinesWithPaddingAndNeverLessThanAThumbLine) {
  struct Case {
    ScreenScale scale;
    int lines;
    int line_height;
    int want;
  };
  // Height is lines x line height plus padding above and below: 4 x 21 + 10 = 94. Zero lines count
  // as one, and a line is at least s(20), so 30 at 192 dpi becomes 40 + 20 = 60.
  const Case cases[] = {
      {k96, 0, 21, 31},   {k96, 1, 21, 31},  {k96, 4, 21, 94},
      {k96, 1, 12, 30},   // a tiny font still gets a line of s(20)
      {k192, 1, 44, 64},  {k192, 1, 30, 60}, {k192, 3, 44, 152},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditFieldHeight(c.lines, c.line_height, c.scale), c.want) << c.scale.dpi_x << " " << c.lines;
  }
}

TEST(ControlMetrics, MediaButtonsAreS200WideAndAThumbHigh) {
  struct Case {
    ScreenScale scale;
    int content_width, content_height;
    Rect want;
  };
  const Case cases[] = {
      {k96, 50, 19, {0, 0, 200, 27}},     // s(25) is 6.6 mm
      {k192, 100, 44, {0, 0, 400, 53}},   // s(25) is 50 pixels
      {k192, 450, 80, {0, 0, 450, 80}},   // a caption larger than both
      {ScreenScale{120, 120}, 0, 0, {0, 0, 250, 34}},
      {ScreenScale{384, 384}, 0, 0, {0, 0, 800, 106}},  // s(25) = 100 < 7 mm
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MediaButtonSize(c.content_width, c.content_height, c.scale), c.want) << c.scale.dpi_x;
  }
  EXPECT_EQ(ThumbSized(10, 96), 27);
  EXPECT_EQ(ThumbSized(60, 192), 60);
}

TEST(ControlMetrics, MessageButtonsAreAtLeastAsTallAsTheNavigationBar) {
  for (const ScreenScale& scale : {k96, ScreenScale{144, 144}, k192}) {
    EXPECT_GE(MessageButtonHeight(0, scale), NavigationBarHeight(scale)) << scale.dpi_x;
    EXPECT_GE(MessageButtonHeight(0, scale), TouchTarget(scale.dpi_y)) << scale.dpi_x;
    // The text reads like the bar's captions, not as tall as the thumb-high bar.
    EXPECT_EQ(MessageFontHeight(scale), NavigationCaptionHeight(scale));
  }
  EXPECT_EQ(MessageButtonHeight(38, k192), 58);
}

TEST(ControlMetrics, MessageBoxIsCentredOnTheFrameAndNoWiderThanTheScreen) {
  const Rect frame{100, 50, 580, 850};
  // The frame's centre is (340, 450), so a 300 x 200 box runs from 190 to 490 and from 350 to 550.
  EXPECT_EQ(MessageBoxRect(frame, 300, 200, 480), (Rect{190, 350, 490, 550}));
  EXPECT_EQ(MessageBoxRect(frame, 900, 200, 480), (Rect{100, 350, 580, 550}));
  // Taller than the frame: its top stays on the frame.
  EXPECT_EQ(MessageBoxRect(frame, 300, 1000, 480).top, 50);
}

TEST(ControlMetrics, MessageBoxTakesTheWidthItsLongestLineNeedsUpToTheScreen) {
  // A short text keeps the box's own width; a longer line widens it; a line
  // longer than the screen takes the screen's width and wraps.
  EXPECT_EQ(MessageBoxWidth(200, 100, 60, 470), 200);
  // The third argument is added to the line: 300 + 60 = 360 beats the box's own 240.
  EXPECT_EQ(MessageBoxWidth(240, 300, 60, 470), 360);
  EXPECT_EQ(MessageBoxWidth(240, 1100, 60, 470), 470);
}

TEST(ControlMetrics, ACaptionTooWideForItsButtonGetsASmallerFont) {
  EXPECT_EQ(FittingFontPixels(32, 180, 200), 32);
  // The font shrinks in proportion and rounds down: 32 x 200 / 240 = 26.6 gives 26. With no room
  // at all it stops at 1, not 0.
  EXPECT_EQ(FittingFontPixels(32, 240, 200), 26);
  EXPECT_EQ(FittingFontPixels(32, 240, 0), 1);
}

TEST(TableColumns, AGivenWidthKeepsTheRuleAndAnUnsetOneFitsTheHeaderWord) {
  struct Case {
    const char* what;
    ScreenScale scale;
    int table_width;
    bool given;
    int word;        // the longest header word
    int first_word;  // the longest word of the first column
    int want;
  };
  const Case cases[] = {
      {"given at 96", k96, 40, true, 200, 0, 40},
      {"given at 192", k192, 40, true, 200, 0, 80},
      {"given, whatever the first column holds", k96, 18, true, 4, 200, 18},
      {"unset, short word: a thumb wide", k96, 18, false, 4, 0, 27},
      {"unset, short word at 192: a thumb wide", k192, 18, false, 4, 0, 53},
      {"unset, a default wider than a thumb stays", k96, 30, false, 4, 0, 30},
      {"unset, word plus padding", k96, 18, false, 50, 0, 60},
      {"unset at 192", k192, 36, false, 120, 0, 140},
      {"unset, word too long: first column keeps a third", k96, 18, false, 500, 0, 77},
      {"the first column's word narrows the answer columns", k96, 18, false, 50, 110, 57},
      {"down into their padding", k96, 18, false, 50, 120, 52},
      {"a first word too long for that: header words stay whole", k96, 18, false, 50, 150, 50},
      {"a first word too long even then: the thumb stays", k96, 18, false, 4, 220, 27},
  };
  for (const Case& c : cases) {
    const int usable = 230 * c.scale.factor();
    EXPECT_EQ(TableColumnWidth(c.table_width, c.given, c.word, c.first_word, 3, usable, c.scale), c.want) << c.what;
  }
}

}  // namespace
}  // namespace px
