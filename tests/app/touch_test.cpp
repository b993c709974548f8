// A finger on the interview page at 480×800@192: a tap anywhere on an option's
// row (its box, its label, the room between and the gap under it) selects it;
// a drag over the options scrolls the page and selects nothing.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "app/main_frame.h"
#include "items/item_choice.h"
#include "testing/screenshot.h"
#include "ui/button_html.h"
#include "ui/static_html.h"
#include "ui/view.h"
#include "ui/view_fixture.h"

namespace px {
namespace {

class Touch : public ::testing::Test {
 protected:
  Touch() {
    CItemPage* page = document_.AddPage(u"Welche Backwaren kaufen Sie?");
    for (const char16_t* text : {u"Brot", u"Brötchen", u"Brezeln", u"Croissants", u"Kuchen", u"Torten", u"Kekse",
                                 u"Laugengebäck", u"Vollkornbrot", u"Baguette", u"Berliner", u"Muffins", u"Nichts"}) {
      options_.push_back(AddChild<CItemOption>(page, text));
    }
    frame_.view()->SetDocument(&document_);
    frame_.OnCommand(2014);
    frame_.view()->OnUpdate();
    frame_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    finger_ = QTest::createTouchDevice();
  }

  CButtonHTML* Box(int i) { return static_cast<CButtonHTML*>(frame_.view()->FindEntryByItem(options_[i])->control); }
  QWidget* Label(int i) {
    for (const CPXView::Entry& e : frame_.view()->entries()) {
      if (e.item->GetParent() == options_[i]) return e.control;
    }
    return nullptr;
  }
  // A point of `w` in the frame's window.
  QPoint InFrame(QWidget* w, QPoint at) { return w->mapTo(&frame_, at); }
  void TapAt(QPoint at) {
    QTest::touchEvent(frame_.windowHandle(), finger_).press(0, at);
    QTest::touchEvent(frame_.windowHandle(), finger_).release(0, at);
    QTest::qWait(50);
  }
  int Checked() {
    int checked = -1;
    for (size_t i = 0; i < options_.size(); ++i) {
      if (Box(static_cast<int>(i))->isChecked()) checked = static_cast<int>(i);
    }
    return checked;
  }

  // The phone's screen, before the frame builds its bars for it.
  struct PhoneScreen {
    PhoneScreen() { SetDeviceScreen(DeviceScreenSetting{480, 800, ScreenScale{192, 192}}); }
    ~PhoneScreen() { UseSmallDeviceScreen(); }
  } phone_;
  ScopedSettings settings_;
  FakeDocument document_;
  std::vector<CItemOption*> options_;
  CMainFrame frame_{[] { return true; }};
  QPointingDevice* finger_ = nullptr;
};

TEST_F(Touch, ATapAnywhereOnAnOptionsRowSelectsIt) {
  QTest::qWait(100);
  testing::SaveScreenshot(&frame_, "options-480x800@192");
  QWidget* label = Label(1);
  ASSERT_NE(label, nullptr);
  TapAt(InFrame(label, QPoint(label->width() - 4, label->height() / 2)));  // the row's far end
  EXPECT_EQ(Checked(), 1);
  CButtonHTML* box = Box(2);
  TapAt(InFrame(box, QPoint(box->width() / 2, Label(2)->height() - 2)));  // under the box, beside its label
  EXPECT_EQ(Checked(), 2);
  TapAt(InFrame(box, QPoint(box->width() + 2, box->height() / 2)));  // between the box and its label
  EXPECT_EQ(Checked(), 2);
  TapAt(InFrame(Label(3), QPoint(200, Label(3)->height() + 2)));  // the gap just under a row
  EXPECT_EQ(Checked(), 3);
  TapAt(InFrame(Box(4), QPoint(box->width() / 2, box->height() / 2)));  // the box itself
  EXPECT_EQ(Checked(), 4);
}

TEST_F(Touch, ADragOverTheOptionsScrollsAndSelectsNothing) {
  QScrollBar* scroll = frame_.view()->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0) << "the page is longer than the screen";
  const int before = scroll->value();
  QPoint at = InFrame(Label(6), QPoint(150, Label(6)->height() / 2));
  QTest::touchEvent(frame_.windowHandle(), finger_).press(0, at);
  for (int step = 0; step < 15; ++step) {
    QTest::qWait(15);
    at.ry() -= 20;
    QTest::touchEvent(frame_.windowHandle(), finger_).move(0, at);
  }
  QTest::touchEvent(frame_.windowHandle(), finger_).release(0, at);
  QTest::qWait(600);
  EXPECT_GT(scroll->value(), before);
  EXPECT_EQ(Checked(), -1);
}

}  // namespace
}  // namespace px
