// A right-to-left survey gets the mirror image of the left-to-right page: the
// same fixture, once in German and once in Arabic, on the 240×320 screen.
#include <gtest/gtest.h>

#include <QImage>
#include <utility>

#include "device/settings_keys.h"
#include "presentation/text_direction.h"
#include "ui/button_html.h"
#include "ui/qt_rect.h"
#include "ui/view_fixture.h"

namespace px {
namespace {

class RightToLeftTest : public ViewTestBase {
 protected:
  ~RightToLeftTest() override { UITextTable().Load(kLanguageEnglish, false); }

  // The survey's language, as opening a survey sets it.
  void Speak(int language) { UITextTable().Load(language, false); }

  // Every control of the page in creation order.
  static std::vector<Rect> ControlRects(TestFrame& frame) {
    std::vector<Rect> rects;
    for (const CPXView::Entry& e : frame.view.entries()) rects.push_back(FromQRect(e.control->geometry()));
    return rects;
  }
  Rect RectOf(TestFrame& frame, const CItem* item) {
    return FromQRect(frame.view.FindEntryByItem(item)->control->geometry());
  }
  // The first and last column of `image` that hold a dark pixel.
  static std::pair<int, int> InkColumns(const QImage& image) {
    std::pair<int, int> ink{-1, -1};
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        if (QColor(image.pixel(x, y)).lightness() >= 128) continue;
        if (ink.first < 0) ink.first = x;
        ink.second = x;
      }
    }
    return ink;
  }
  static Rect Span(TestFrame& frame, int id) {
    return FromQRect(frame.view.navigation_bar()->button(id)->geometry());
  }

  // A question: its text, a line, an option with a field, an option, a checkbox.
  void AddQuestion() {
    CItemPage* page = doc_.AddPage(u"\u0647\u0644 \u062A\u0634\u062A\u0631\u064A \u0627\u0644\u062E\u0628\u0632\u061F");
    AddChild<CItemText>(page, u"\u0627\u062E\u062A\u0631 \u0648\u0627\u062D\u062F\u0627");
    option_ = AddChild<CItemOption>(page, u"\u064A\u0648\u0645\u064A\u0627");
    field_ = Attach(option_);
    AddChild<CItemOption>(page, u"\u0623\u0633\u0628\u0648\u0639\u064A\u0627");
    AddChild<CItemCheckbox>(page, u"\u0644\u0627 \u0623\u0639\u0631\u0641");
  }

  // A table: a header row and two rows of a label and two options.
  CItemTable* AddTable() {
    auto* table = doc_.AddPage<CItemTable>(u"\u0627\u0644\u062A\u0642\u064A\u064A\u0645");
    table->SetGrid(3, 3);
    AddChild<CItemText>(table, u"");
    AddChild<CItemText>(table, u"\u062C\u064A\u062F");
    AddChild<CItemText>(table, u"\u0633\u064A\u0626");
    for (int r = 0; r < 2; ++r) {
      AddChild<CItemText>(table, u"\u0627\u0644\u062E\u0628\u0632");
      AddChild<CItemOption>(table, u"");
      AddChild<CItemOption>(table, u"");
    }
    return table;
  }

  CItemOption* option_ = nullptr;
  CItemEdit* field_ = nullptr;
};

// The left-to-right rectangles of the question, as they were before pages
// could be mirrored but for the labels, which reach down to make each row a
// thumb (27 pixels) high: header, line, option, its label, its field, option,
// label, checkbox, label.
const std::vector<Rect> kQuestionInGerman = {
    {5, 5, 223, 24},   {5, 34, 223, 48},   {5, 53, 20, 68},    {25, 53, 223, 80},  {30, 85, 223, 115},
    {5, 120, 20, 135}, {25, 120, 223, 147}, {5, 152, 20, 167}, {25, 152, 223, 179},
};

TEST_F(RightToLeftTest, QuestionInGermanKeepsItsRectangles) {
  AddQuestion();
  Speak(kLanguageGerman);
  TestFrame frame;
  Start(frame);
  EXPECT_EQ(frame.view.layoutDirection(), Qt::LeftToRight);
  const std::vector<Rect> rects = ControlRects(frame);
  EXPECT_EQ(rects, kQuestionInGerman);
}

TEST_F(RightToLeftTest, ArabicQuestionIsTheGermanOneInAMirror) {
  AddQuestion();
  Speak(kLanguageArabic);
  TestFrame frame;
  Start(frame);
  EXPECT_EQ(frame.view.layoutDirection(), Qt::RightToLeft);
  const int width = frame.view.canvas()->width();
  const std::vector<Rect> rects = ControlRects(frame);
  ASSERT_EQ(rects.size(), kQuestionInGerman.size());
  for (size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(rects[i], MirroredRect(kQuestionInGerman[i], width)) << i;
  // Every button stands right of its label; the field hangs under the label.
  for (size_t button : {2u, 5u, 7u}) EXPECT_GE(rects[button].left, rects[button + 1].right) << button;
  const Rect field = RectOf(frame, field_);
  EXPECT_LT(field.right, RectOf(frame, option_).left);
  EXPECT_EQ(field.left, rects[3].left);
}

TEST_F(RightToLeftTest, ArabicTableRunsFromTheRight) {
  CItemTable* table = AddTable();
  Speak(kLanguageArabic);
  TestFrame frame;
  Start(frame);
  const Rect label = RectOf(frame, table->GetItem(3, true));
  const Rect good = RectOf(frame, table->GetItem(4, true));
  const Rect bad = RectOf(frame, table->GetItem(5, true));
  EXPECT_GE(label.left, good.right);  // the first column is the rightmost
  EXPECT_GT(good.left, bad.left);
  EXPECT_EQ(RectOf(frame, table->GetItem(1, true)).right, good.right);  // headers over their columns
  // A cell's button spans its cell and draws its circle at the cell's right.
  const QImage cell = frame.view.FindEntryByItem(table->GetItem(4, true))->control->grab().toImage();
  EXPECT_EQ(InkColumns(cell), (std::pair<int, int>{cell.width() - 15, cell.width() - 1}));
  Speak(kLanguageGerman);
  TestFrame german;
  frame.view.SetDocument(nullptr);
  Start(german);
  const int width = german.view.canvas()->width();
  EXPECT_EQ(MirroredRect(RectOf(german, table->GetItem(3, true)), width), label);
  EXPECT_EQ(MirroredRect(RectOf(german, table->GetItem(5, true)), width), bad);
}

TEST_F(RightToLeftTest, NextStandsLeftOfBackAndTheScreenModeButtonAtTheLeftEdge) {
  settings_.store().WriteInt(kSectionData, kKeyButtonBack, 1);
  settings_.store().WriteInt(kSectionData, kKeyButtonCancel, 1);
  AddQuestion();
  Speak(kLanguageArabic);
  TestFrame frame;
  Start(frame);
  EXPECT_EQ(Span(frame, kCommandScreenMode), (Rect{0, 0, 30, 27}));
  EXPECT_EQ(Span(frame, kCommandNext), (Rect{30, 0, 100, 27}));
  EXPECT_EQ(Span(frame, kCommandCancel), (Rect{100, 0, 170, 27}));
  EXPECT_EQ(Span(frame, kCommandBack), (Rect{170, 0, 240, 27}));
  // Back to a left-to-right survey: the bar turns round again.
  Speak(kLanguageGerman);
  EXPECT_EQ(Span(frame, kCommandBack), (Rect{0, 0, 70, 27}));
  EXPECT_EQ(Span(frame, kCommandNext), (Rect{140, 0, 210, 27}));
}

}  // namespace
}  // namespace px
