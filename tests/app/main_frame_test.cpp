#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <QMenuBar>

#include "device/settings_keys.h"
#include "ui/ui_fixture.h"
#include "ui/view.h"
#include "ui/view_fixture.h"

namespace px {
namespace {

class MainFrame : public ::testing::Test {
 protected:
  MainFrame() {
    UseSmallDeviceScreen();
    frame_.view()->SetDocument(&document_);
  }

  ScopedSettings settings_;
  FakeDocument document_;
  int selections_ = 0;
  bool survey_chosen_ = true;
  CMainFrame frame_{[this] {
    ++selections_;
    // The selection runs while the frame is hidden.
    EXPECT_FALSE(frame_.isVisible());
    EXPECT_EQ(frame_.mode(), ScreenMode::kSelection);
    return survey_chosen_;
  }};
};

TEST_F(MainFrame, ScreenModeCommandsShowAndHideTheMenuBar) {
  EXPECT_TRUE(frame_.OnCommand(2014));
  EXPECT_EQ(frame_.mode(), ScreenMode::kFullScreen);
  EXPECT_TRUE(frame_.isVisible());
  EXPECT_FALSE(frame_.menu_bar()->isVisible());
  EXPECT_EQ(frame_.size(), QSize(240, 320));

  // An input field got the focus.
  EXPECT_TRUE(frame_.OnCommand(2013));
  EXPECT_EQ(frame_.mode(), ScreenMode::kNormal);
  EXPECT_TRUE(frame_.menu_bar()->isVisible());

  // The screen-mode button toggles.
  EXPECT_TRUE(frame_.OnCommand(2005));
  EXPECT_EQ(frame_.mode(), ScreenMode::kFullScreen);
  EXPECT_FALSE(frame_.menu_bar()->isVisible());
  EXPECT_TRUE(frame_.OnCommand(2005));
  EXPECT_EQ(frame_.mode(), ScreenMode::kNormal);
  EXPECT_TRUE(frame_.menu_bar()->isVisible());
}

TEST_F(MainFrame, ViewCommandsGoOnToTheView) {
  EXPECT_TRUE(frame_.OnCommand(2016));  // the detail display
  EXPECT_TRUE(document_.detail);
  EXPECT_FALSE(frame_.OnCommand(4711));
}

TEST_F(MainFrame, AFinishedSurveyResetsTheFontAndShowsTheSelection) {
  settings_.store().WriteString(kSectionData, kKeyFont, u"Courier New");
  frame_.OnCommand(2014);
  frame_.OnSurveyFinished();
  EXPECT_EQ(selections_, 1);
  EXPECT_EQ(FontFace(), u"Arial");
  // A survey was opened: back to full screen.
  EXPECT_EQ(frame_.mode(), ScreenMode::kFullScreen);
  EXPECT_TRUE(frame_.isVisible());
  EXPECT_FALSE(frame_.menu_bar()->isVisible());
}

TEST_F(MainFrame, TheViewsPostedEndOfSurveyReachesTheFrame) {
  frame_.OnCommand(2014);
  document_.current_ = 1;  // past the last page: nothing to show
  frame_.view()->OnUpdate();
  EXPECT_EQ(selections_, 0);  // posted, not called
  DeliverPosted();
  EXPECT_EQ(selections_, 1);
}

TEST_F(MainFrame, LeavingTheSelectionWithoutASurveyClosesTheFrame) {
  bool closed = false;
  frame_.set_close_handler([&closed] { closed = true; });
  survey_chosen_ = false;
  frame_.OnSurveyFinished();
  EXPECT_EQ(selections_, 1);
  EXPECT_FALSE(closed);  // the close request is posted
  DeliverPosted();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(frame_.isVisible());
}

}  // namespace
}  // namespace px
