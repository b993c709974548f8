#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include "device/settings_keys.h"
#include "platform/text.h"
#include "presentation/ui_text.h"
#include "testing/message_recorder.h"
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
  // Declared last, because the frame's view uses document_ and the callback uses the two members
  // above. The callback may name frame_ itself, as it runs only once a survey has finished.
  CMainFrame frame_{[this] {
    ++selections_;
    // The selection runs while the frame is hidden.
    EXPECT_FALSE(frame_.isVisible());
    EXPECT_EQ(frame_.mode(), ScreenMode::kSelection);
    return survey_chosen_;
  }};
};

// The menu and the About box speak the survey's language; the About box names
// the version the package carries.
TEST_F(MainFrame, MenuAndAboutBoxFollowTheSurveysLanguage) {
  struct Case {
    int language;
    const char16_t* menu;
    const char16_t* full_screen;
    const char16_t* about;
  };
  const Case cases[] = {
      {kLanguageGerman, u"Men\u00FC", u"Vollbild", u"\u00DCber PXView"},
      {kLanguageEnglish, u"Menu", u"Full screen", u"About PXView"},
      {kLanguageArabic, u"\u0627\u0644\u0642\u0627\u0626\u0645\u0629", u"\u0645\u0644\u0621 \u0627\u0644\u0634\u0627\u0634\u0629",
       u"\u062D\u0648\u0644 PXView"},
  };
  for (const Case& c : cases) {
    UITextTable().Load(c.language, false);
    // The menu takes its new texts from a posted event, not during Load.
    DeliverPosted();
    QAction* menu = frame_.menu_bar()->actions().at(0);
    EXPECT_EQ(menu->text().toStdU16String(), c.menu);
    EXPECT_EQ(menu->menu()->actions().at(0)->text().toStdU16String(), c.full_screen);
    EXPECT_EQ(menu->menu()->actions().at(1)->text().toStdU16String(), c.about);
    // A new recorder for each language, so that exactly one message is expected each time.
    MessageRecorder messages;
    EXPECT_TRUE(frame_.OnCommand(kCommandAbout));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, c.about);
    EXPECT_EQ(messages.messages()[0].text, u"PXView " + Utf8ToUtf16(PX_PROJECT_VERSION) + u"\nParlomind");
  }
  // The text table is shared by the whole program, so later tests get English back.
  UITextTable().Load(kLanguageEnglish, false);
}

TEST_F(MainFrame, ScreenModeCommandsShowAndHideTheMenuBar) {
  EXPECT_TRUE(frame_.OnCommand(2014));
  EXPECT_EQ(frame_.mode(), ScreenMode::kFullScreen);
  EXPECT_TRUE(frame_.isVisible());
  EXPECT_FALSE(frame_.menu_bar()->isVisible());
  // The frame fills the small screen chosen by the fixture.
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

// The first page runs full screen: the menu bar is made only when a mode
// shows it, and then takes its place on top of the status bar and the page.
TEST_F(MainFrame, TheMenuBarComesOnTopWhenFirstShown) {
  frame_.OnCommand(2014);
  EXPECT_EQ(frame_.findChild<QMenuBar*>(), nullptr);
  frame_.OnCommand(2013);
  QMenuBar* menu_bar = frame_.findChild<QMenuBar*>();
  ASSERT_NE(menu_bar, nullptr);
  EXPECT_EQ(menu_bar, frame_.menu_bar());
  EXPECT_TRUE(menu_bar->isVisible());
  frame_.layout()->activate();
  EXPECT_EQ(menu_bar->y(), 0);
  EXPECT_EQ(frame_.view()->y(), menu_bar->height()) << "the status bar is hidden here";
  EXPECT_EQ(menu_bar->actions().at(0)->text().toStdU16String(), UIText(kTextMenu));
  // Back to full screen, the page has the whole height again.
  frame_.OnCommand(2014);
  frame_.layout()->activate();
  EXPECT_FALSE(menu_bar->isVisible());
  EXPECT_EQ(frame_.view()->y(), 0);
}

// A short page's canvas is as tall as the view it shows in, the first page
// as every later one: the switch to full screen has given the page the
// height a hidden menu bar took.
TEST(MainFrameFirstPage, AShortFirstPageFillsTheViewAsALaterOneDoes) {
  UseSmallDeviceScreen();
  ScopedSettings settings;
  FakeDocument document;
  document.AddPage(u"Kurz");
  document.AddPage(u"Auch kurz");
  CMainFrame frame([] { return true; });
  frame.view()->SetDocument(&document);
  frame.OnCommand(2014);
  frame.view()->OnUpdate();
  QCoreApplication::processEvents();
  const int view_height = frame.view()->viewport()->height();
  EXPECT_EQ(frame.view()->canvas()->height(), view_height) << "the first page";
  document.current_ = 1;
  frame.view()->OnUpdate();
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.view()->viewport()->height(), view_height);
  EXPECT_EQ(frame.view()->canvas()->height(), view_height) << "the second page";
}

TEST_F(MainFrame, ViewCommandsGoOnToTheView) {
  EXPECT_TRUE(frame_.OnCommand(2016));  // the detail display
  EXPECT_TRUE(document_.detail);
  // A number that neither the frame nor the view handles comes back as false.
  EXPECT_FALSE(frame_.OnCommand(4711));
}

TEST_F(MainFrame, AFinishedSurveyResetsTheFontAndShowsTheSelection) {
  // The font a survey has set must not carry over into the selection.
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
  // The document has no pages, so index 1 finds none and the view takes the survey as finished.
  document_.current_ = 1;  // past the last page: nothing to show
  frame_.view()->OnUpdate();
  EXPECT_EQ(selections_, 0);  // posted, not called
  DeliverPosted();
  EXPECT_EQ(selections_, 1);
}

TEST_F(MainFrame, LeavingTheSelectionWithoutASurveyClosesTheFrame) {
  bool closed = false;
  frame_.set_close_handler([&closed] { closed = true; });
  // The callback now reports that no survey was chosen.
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
