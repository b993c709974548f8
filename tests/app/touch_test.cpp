// A finger on the interview page at 480×800@192: a tap anywhere on an option's
// row (its box, its label, the room between and the gap under it) or in a
// table cell selects it; a drag over the options or the table scrolls the page
// and selects nothing; the media and bottom-bar buttons take a tap across
// their whole thumb-sized area.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/main_frame.h"
#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_table.h"
#include "platform/clock.h"
#include "presentation/bar_geometry.h"
#include "presentation/control_metrics.h"
#include "testing/screenshot.h"
#include "ui/button_html.h"
#include "ui/control_bar_menu.h"
#include "ui/static_html.h"
#include "ui/view.h"
#include "ui/view_fixture.h"

namespace px {
namespace {

// The program's frame on the phone's screen, touched with a finger.
class TouchScreen : public ::testing::Test {
 protected:
  TouchScreen() { SetClock(&clock_); }
  ~TouchScreen() override { SetClock(nullptr); }

  // Shows the document's first page full screen, the guard second passed.
  void ShowFirstPage() {
    frame_.view()->SetDocument(&document_);
    frame_.OnCommand(2014);
    frame_.view()->OnUpdate();
    frame_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    // The commands the view posted (full screen) are carried out before a
    // finger comes down.
    QTest::qWait(100);
    finger_ = QTest::createTouchDevice();
    clock_.Advance(1000);
  }
  template <typename Control>
  Control* ControlOf(const CItem* item) {
    return px::ControlOf<Control>(*frame_.view(), item);
  }
  // A point of `w` in the frame's window.
  QPoint InFrame(QWidget* w, QPoint at) { return w->mapTo(&frame_, at); }
  void TapAt(QPoint at) {
    QTest::touchEvent(frame_.windowHandle(), finger_).press(0, at);
    QTest::touchEvent(frame_.windowHandle(), finger_).release(0, at);
    QTest::qWait(50);
  }
  // A finger put down at `at`, drawn up the screen, held a moment, then
  // lifted. The scroller moves the page on its frame timer: held, the page
  // follows the finger even when a busy machine let no frame pass during the
  // moves (a lift straight after them then drops the drag).
  void DragUpFrom(QPoint at) {
    QTest::touchEvent(frame_.windowHandle(), finger_).press(0, at);
    for (int step = 0; step < 15; ++step) {
      QTest::qWait(15);
      at.ry() -= 20;
      QTest::touchEvent(frame_.windowHandle(), finger_).move(0, at);
    }
    QTest::qWait(100);
    QTest::touchEvent(frame_.windowHandle(), finger_).release(0, at);
    QTest::qWait(600);
  }

  // The phone's screen, before the frame builds its bars for it.
  struct PhoneScreen {
    PhoneScreen() { SetDeviceScreen(DeviceScreenSetting{480, 800, ScreenScale{192, 192}}); }
    ~PhoneScreen() { UseSmallDeviceScreen(); }
  } phone_;
  ScopedSettings settings_;
  SettableClock clock_{UnixMillisToFileTime(1700000000000LL)};
  FakeDocument document_;
  CMainFrame frame_{[] { return true; }};
  QPointingDevice* finger_ = nullptr;
};

class Touch : public TouchScreen {
 protected:
  Touch() {
    CItemPage* page = document_.AddPage(u"Welche Backwaren kaufen Sie?");
    for (const char16_t* text : {u"Brot", u"Brötchen", u"Brezeln", u"Croissants", u"Kuchen", u"Torten", u"Kekse",
                                 u"Laugengebäck", u"Vollkornbrot", u"Baguette", u"Berliner", u"Muffins", u"Nichts"}) {
      options_.push_back(AddChild<CItemOption>(page, text));
    }
    ShowFirstPage();
  }

  CButtonHTML* Box(int i) { return ControlOf<CButtonHTML>(options_[i]); }
  QWidget* Label(int i) {
    for (const CPXView::Entry& e : frame_.view()->entries()) {
      if (e.item->GetParent() == options_[i]) return e.control;
    }
    return nullptr;
  }
  int Checked() {
    int checked = -1;
    for (size_t i = 0; i < options_.size(); ++i) {
      if (Box(static_cast<int>(i))->isChecked()) checked = static_cast<int>(i);
    }
    return checked;
  }

  std::vector<CItemOption*> options_;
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
  DragUpFrom(InFrame(Label(6), QPoint(150, Label(6)->height() / 2)));
  EXPECT_GT(scroll->value(), before);
  EXPECT_EQ(Checked(), -1);
}

TEST_F(Touch, EveryRowIsAThumbHigh) {
  for (size_t i = 0; i < options_.size(); ++i) {
    EXPECT_GE(Label(static_cast<int>(i))->height(), TouchTarget(192)) << i;
  }
}

// A table rating fourteen things in three columns, as the demo survey asks,
// longer than the screen.
class TouchTable : public TouchScreen {
 protected:
  static constexpr int kRows = 14;
  static constexpr int kColumns = 4;
  TouchTable() {
    table_ = document_.AddPage<CItemTable>(u"Wie zufrieden sind Sie mit …");
    table_->SetGrid(kRows + 1, kColumns);
    for (const char16_t* header : {u"", u"gut", u"mittel", u"schlecht"}) AddChild<CItemText>(table_, header);
    for (int row = 1; row <= kRows; ++row) {
      AddChild<CItemText>(table_, row == 2 ? u"der Freundlichkeit" : u"der Frische");
      for (int i = 1; i < kColumns; ++i) AddChild<CItemOption>(table_, u"");
    }
    ShowFirstPage();
  }

  CButtonHTML* Cell(int row, int column) { return ControlOf<CButtonHTML>(table_->GetItem(row * kColumns + column, true)); }
  // The cells checked, as (row, column) from the top left.
  std::vector<std::pair<int, int>> Checked() {
    std::vector<std::pair<int, int>> checked;
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column < kColumns; ++column) {
        if (Cell(row, column)->isChecked()) checked.emplace_back(row, column);
      }
    }
    return checked;
  }

  CItemTable* table_ = nullptr;
};

TEST_F(TouchTable, ATapAnywhereInACellSelectsIt) {
  QTest::qWait(100);
  testing::SaveScreenshot(&frame_, "table-480x800@192");
  CButtonHTML* cell = Cell(1, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_GE(cell->height(), TouchTarget(192));
  EXPECT_GE(cell->width(), TouchTarget(192));
  struct Tap {
    int row, column;
    QPoint at;  // in the cell, from its top left; negative from its far side
    const char* where;
  };
  const Tap taps[] = {
      {1, 1, {5, 5}, "on the circle"},
      {1, 3, {-3, -3}, "the far corner"},
      {2, 2, {-3, 5}, "the far end of the top"},
      {3, 1, {5, -3}, "under the circle"},
      {3, 2, {-40, -20}, "the middle of the cell's lower half"},
  };
  std::vector<std::pair<int, int>> want;
  for (const Tap& t : taps) {
    CButtonHTML* target = Cell(t.row, t.column);
    const QPoint at(t.at.x() < 0 ? target->width() + t.at.x() : t.at.x(),
                    t.at.y() < 0 ? target->height() + t.at.y() : t.at.y());
    TapAt(InFrame(target, at));
    // A row is one radio group: the tap replaces the row's earlier choice.
    want.erase(std::remove_if(want.begin(), want.end(), [&](const auto& c) { return c.first == t.row; }), want.end());
    want.emplace_back(t.row, t.column);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Checked(), want) << t.where;
  }
}

TEST_F(TouchTable, ADragOverTheCellsScrollsAndSelectsNothing) {
  QScrollBar* scroll = frame_.view()->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0) << "the table is longer than the screen";
  const int before = scroll->value();
  CButtonHTML* cell = Cell(6, 2);
  DragUpFrom(InFrame(cell, QPoint(cell->width() / 2, cell->height() / 2)));
  EXPECT_GT(scroll->value(), before);
  EXPECT_TRUE(Checked().empty());
}

// A stopwatch and the bottom bar: buttons a thumb high, taken at their edges.
class TouchButtons : public TouchScreen {
 protected:
  TouchButtons() {
    CItemPage* page = document_.AddPage(u"Wartezeit");
    timer_ = AddChild<CItemEdit>(page, u"");
    timer_->ChangeKind(kItemTimer);
    timer_->SetNumeric(true);
    document_.AddPage(u"Danke");
    ShowFirstPage();
  }

  CItemEdit* timer_ = nullptr;
};

TEST_F(TouchButtons, AMediaButtonTakesATapAcrossItsThumbHighArea) {
  auto* button = ControlOf<CButtonHTML>(timer_);
  ASSERT_NE(button, nullptr);
  EXPECT_GE(button->height(), TouchTarget(192)) << "s(25) is 50 pixels here";
  const std::u16string before = button->raw_text();
  TapAt(InFrame(button, QPoint(button->width() - 3, button->height() - 2)));  // below the old 50 pixels
  EXPECT_NE(button->raw_text(), before) << "the stopwatch runs";
}

TEST_F(TouchButtons, TheBottomBarsButtonsTakeATapAtTheirEdges) {
  CControlBarMenu* bar = frame_.view()->navigation_bar();
  EXPECT_EQ(bar->height(), NavigationBarHeight(ScreenScale{192, 192}));
  EXPECT_GE(bar->height(), TouchTarget(192));
  // The page ends where the bar begins.
  EXPECT_EQ(frame_.view()->mapTo(&frame_, QPoint(0, frame_.view()->height())).y(), bar->mapTo(&frame_, QPoint(0, 0)).y());
  CButtonHTML* mode = bar->button(kCommandScreenMode);
  EXPECT_GE(mode->width(), TouchTarget(192));
  EXPECT_FALSE(frame_.menu_bar()->isVisible());
  TapAt(InFrame(mode, QPoint(2, 2)));  // 50 pixels left of the screen's edge: Next's, when the button was 30 wide
  EXPECT_TRUE(frame_.menu_bar()->isVisible()) << "normal mode";
  frame_.OnCommand(2014);
  QTest::qWait(50);
  CButtonHTML* next = bar->button(kCommandNext);
  TapAt(InFrame(next, QPoint(next->width() / 2, 2)));  // 51 pixels above the bottom: the page's, when the bar was 40
  EXPECT_EQ(document_.next_calls, 1);
}

}  // namespace
}  // namespace px
