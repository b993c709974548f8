#include "ui/scroll_wnd.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <vector>

#include "presentation/skin_colors.h"

namespace px {
namespace {

// The window holding the container: records the commands that reach it.
class Holder : public QWidget, public CommandTarget {
 public:
  bool OnCommand(int id) override {
    commands.push_back(id);
    return id != 1949;
  }
  std::vector<int> commands;
};

// A 100-pixel-high container with a button at y = 30.
class ScrollWndTest : public testing::Test {
 protected:
  ScrollWndTest() : list_(&holder_, 2003), button_(&list_) {
    holder_.resize(200, 200);
    list_.setGeometry(0, 0, 150, 100);
    button_.setGeometry(10, 30, 100, 20);
    holder_.show();  // resizing reaches shown windows only
  }

  void Act(QAbstractSlider::SliderAction action) { list_.vertical_scroll_bar()->triggerAction(action); }

  Holder holder_;
  CScrollWnd list_;
  QPushButton button_;
};

TEST_F(ScrollWndTest, ContentLowerThanTheClientLeavesNothingToScroll) {
  list_.SetContentHeight(80);
  Act(QAbstractSlider::SliderSingleStepAdd);
  Act(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(list_.position(), 0);
  EXPECT_EQ(button_.y(), 30);
  EXPECT_EQ(list_.client_width(), 150);
}

TEST_F(ScrollWndTest, LinesAndPagesMoveTheChildrenWithinTheRange) {
  list_.SetContentHeight(500);
  EXPECT_LT(list_.client_width(), 150);  // the bar takes the right edge

  struct Step {
    QAbstractSlider::SliderAction action;
    int position;
  };
  const Step steps[] = {
      {QAbstractSlider::SliderSingleStepAdd, 20},  {QAbstractSlider::SliderPageStepAdd, 120},
      {QAbstractSlider::SliderSingleStepSub, 100}, {QAbstractSlider::SliderPageStepSub, 0},
      {QAbstractSlider::SliderSingleStepSub, 0},   {QAbstractSlider::SliderToMaximum, 401},
      {QAbstractSlider::SliderSingleStepAdd, 401},  // at the end a line down does nothing
      {QAbstractSlider::SliderPageStepAdd, 401},
  };
  for (const Step& step : steps) {
    Act(step.action);
    EXPECT_EQ(list_.position(), step.position) << step.action;
    EXPECT_EQ(button_.y(), 30 - step.position) << step.action;
  }

  list_.vertical_scroll_bar()->setValue(250);  // dragging the thumb
  EXPECT_EQ(button_.y(), 30 - 250);
  list_.SetContentHeight(300);  // back to the top with the new range
  EXPECT_EQ(list_.position(), 0);
  EXPECT_EQ(button_.y(), 30);
  EXPECT_EQ(list_.vertical_scroll_bar()->maximum(), 201);
}

TEST_F(ScrollWndTest, ResizingMakesTheClientHeightThePage) {
  list_.SetContentHeight(500);
  list_.resize(150, 250);
  EXPECT_EQ(list_.vertical_scroll_bar()->pageStep(), 250);
  Act(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(list_.position(), 251);
  list_.resize(150, 450);  // a taller client clamps the position and brings the children back
  EXPECT_EQ(list_.position(), 51);
  EXPECT_EQ(button_.y(), 30 - 51);
}

TEST_F(ScrollWndTest, ChildCommandsGoOnToTheHoldingWindowWithItsResult) {
  QObject::connect(&button_, &QPushButton::clicked, [this] { SendCommand(&button_, 1900); });
  button_.click();
  EXPECT_TRUE(SendCommand(&button_, 1901));
  EXPECT_FALSE(SendCommand(&button_, 1949));
  EXPECT_EQ(holder_.commands, (std::vector<int>{1900, 1901, 1949}));

  QWidget alone;
  CScrollWnd orphan(&alone, 2003);
  EXPECT_FALSE(orphan.OnCommand(1900));  // nobody above handles commands
}

TEST_F(ScrollWndTest, BackgroundTakesTheSkinViewColour) {
  ResetSkinColors();
  SetSkinColor(kSkinView, false, Rgb(10, 20, 30));
  list_.SetBackground();
  button_.hide();
  EXPECT_EQ(list_.grab().toImage().pixelColor(5, 5), QColor(10, 20, 30));
  ResetSkinColors();
}

}  // namespace
}  // namespace px
