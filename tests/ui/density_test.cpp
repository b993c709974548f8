// The interview screen at the device's density, on the small 240×320 screen
// at 96 dpi and on the 480×800 phone at 192 dpi: typed text as large as the
// option labels, fields that hold their line, message boxes a thumb can
// answer, table headers that fit, boxes drawn on white.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>

#include "ui/qt_message_sink.h"
#include "testing/modal_windows.h"
#include "ui/button_html.h"
#include "ui/edit_my.h"
#include "ui/static_html.h"
#include "presentation/bar_geometry.h"
#include "presentation/control_metrics.h"
#include "ui/view_fixture.h"

namespace px {
namespace {

// Runs each test once per screen setting and checks sizes as relations, such as field to label or
// box to screen, so the same expectations hold at both densities. The fixture sets the device
// screen and the table's dpi before a test builds its page in doc_. A test then sizes a frame to
// the screen, starts it, and looks up the control made for an item to measure its font, size or
// pixels. The page has to be complete before Start, and controls are looked up after it.
class DensityTest : public ViewTestBase, public ::testing::WithParamInterface<DeviceScreenSetting> {
 protected:
  DensityTest() {
    SetDeviceScreen(GetParam());
    SetTableScreenDpi(GetParam().scale.dpi_x);
  }
  const ScreenScale& scale() const { return GetParam().scale; }
  int screen_width() const { return GetParam().width; }
  // The frame fills the device's screen, as on the device.
  void Fit(TestFrame& frame) { frame.resize(GetParam().width, GetParam().height); }
  // Finds the label of a choice by walking the view's entries for a text item whose parent is that
  // choice. The cast relies on text items being shown by a CStaticHTML. Returns null when the
  // choice has no such entry, so callers check before use.
  static CStaticHTML* LabelOf(TestFrame& frame, const CItem* choice) {
    for (const CPXView::Entry& e : frame.view.entries()) {
      if (e.item->GetParent() == choice && e.item->GetKind() == kItemText) return static_cast<CStaticHTML*>(e.control);
    }
    return nullptr;
  }
};

TEST_P(DensityTest, TypedTextIsAsLargeAsTheOptionLabelsAndTheFieldHoldsItsLine) {
  CItemPage* page = doc_.AddPage(u"Wie viele Personen?");
  auto* count = AddChild<CItemEdit>(page, u"");
  count->SetNumeric(true);
  auto* other = AddChild<CItemCheckbox>(page, u"Sonstiges:");
  CItemEdit* other_text = Attach(other);
  auto* notes = AddChild<CItemEdit>(page, u"");
  notes->SetArea(40, 4);
  TestFrame frame;
  Fit(frame);
  Start(frame);
  CStaticHTML* label = LabelOf(frame, other);
  ASSERT_NE(label, nullptr);
  const int label_pixels = label->font().pixelSize();
  // Covers the three kinds of field: a numeric one, one attached to a check box, and an area of
  // four lines.
  for (const CItemEdit* item : {count, other_text, notes}) {
    auto* edit = ControlOf<CEditMY>(frame, item);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->focusProxy()->font().pixelSize(), label_pixels);
    const QFontMetrics metrics(edit->focusProxy()->font());
    const int lines = item == notes ? 4 : 1;
    // The height must hold all lines plus padding above and below; the area set to 4 lines needs
    // four times the font height, the others one.
    EXPECT_GE(edit->height(), lines * metrics.height() + 2 * ControlPadding(scale()));
    EXPECT_GE(edit->height(), scale().s(20));
  }
  // The typed "3" of the household question stands as tall as a label's letters.
  auto* field = ControlOf<CEditMY>(frame, count);
  field->SetWindowText(u"3");
  // Compares the drawn height of the digit itself, which equal pixel sizes alone would not prove
  // if the two fonts had different faces.
  EXPECT_EQ(QFontMetrics(field->focusProxy()->font()).boundingRect(QStringLiteral("3")).height(),
            QFontMetrics(label->font()).boundingRect(QStringLiteral("3")).height());
}

TEST_P(DensityTest, MessageBoxesAreCentredNoWiderThanTheScreenWithThumbSizedButtons) {
  doc_.AddPage(u"Produkte");
  TestFrame frame;
  Fit(frame);
  Start(frame);
  frame.activateWindow();
  DeliverPosted();
  QtMessageSink sink;
  struct Seen {
    QString text;
    QRect box;
    int lowest_button = 0;
    int font_pixels = 0;
    bool wraps = false;
    int label_width = 0;
  } seen;
  const std::u16string text = u"Zu wenig Optionen gewählt! Bitte wählen Sie mindestens zwei Produkte aus der Liste.";
  // Registered before Show, because Show does not return until the box is answered. The
  // measurements are copied into seen, as the box is not available for measuring afterwards.
  testing::WhenModal<QMessageBox>([&](QMessageBox* box) {
    seen.text = box->text();
    seen.box = box->frameGeometry();
    // Starts far above a real button height, at 1048576, so that the first button always lowers
    // it.
    seen.lowest_button = 1 << 20;
    for (QAbstractButton* b : box->buttons()) seen.lowest_button = std::min(seen.lowest_button, b->height());
    seen.font_pixels = box->font().pixelSize();
    // Qt gives the message box's text label this object name. If it were not found, wraps would
    // stay false and the check below would fail.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.wraps = label->wordWrap();
      seen.label_width = label->width();
    }
    // Answers the box, which ends the wait in Show and makes it return kNo.
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(sink.Show(text, u"Fehler", MessageIcon::kExclamation, MessageButtons::kYesNo), MessageResult::kNo);
  EXPECT_EQ(seen.text, QString::fromStdU16String(text));
  EXPECT_GE(seen.lowest_button, NavigationBarHeight(scale()));
  EXPECT_LE(seen.box.width(), screen_width());
  // Longer than a line: it takes the screen's width and wraps between words,
  // not in a narrow column.
  EXPECT_GE(seen.box.width(), screen_width() * 9 / 10);
  EXPECT_TRUE(seen.wraps);
  EXPECT_GE(seen.label_width, screen_width() / 2);
  EXPECT_LE(seen.font_pixels, MessageFontHeight(scale()));
  // The font may shrink to make the text fit, but not below half the regular message height.
  EXPECT_GE(seen.font_pixels, MessageFontHeight(scale()) / 2);
  const QRect on = frame.frameGeometry();
  EXPECT_LE(std::abs(seen.box.center().x() - on.center().x()), 2);
  // Vertical centring is checked only while the box is shorter than the frame.
  if (seen.box.height() < on.height()) {
    EXPECT_LE(std::abs(seen.box.center().y() - on.center().y()), 2);
  }
}

TEST_P(DensityTest, EveryHeaderWordOfTheDemoTableFitsItsColumn) {
  auto* table = doc_.AddPage<CItemTable>(u"Wie zufrieden sind Sie mit …");
  // Cells are filled row by row: items 0 to 3 are the headers, the first one empty, and each later
  // row is a label followed by three options, 16 items in all.
  table->SetGrid(4, 4);
  for (const char16_t* header : {u"", u"gut", u"mittel", u"schlecht"}) AddChild<CItemText>(table, header);
  for (const char16_t* row : {u"der Frische", u"der Freundlichkeit", u"den Preisen"}) {
    AddChild<CItemText>(table, row);
    for (int i = 0; i < 3; ++i) AddChild<CItemOption>(table, u"");
  }
  TestFrame frame;
  Fit(frame);
  Start(frame);
  for (int column = 1; column < 4; ++column) {
    auto* header = ControlOf<CStaticHTML>(frame, table->GetItem(column, true));
    ASSERT_NE(header, nullptr);
    const QFontMetrics metrics(header->font());
    const QString word = QString::fromStdU16String(header->display_text());
    EXPECT_GE(header->width(), metrics.horizontalAdvance(word)) << word.toStdString();
    EXPECT_EQ(header->height(), header->CalcWindowRect().height());
    // No taller than one line of its font, so the header has not wrapped.
    EXPECT_LE(header->height(), metrics.height()) << word.toStdString() << " wraps or is cut";
  }
  // The row labels keep the rest of the page, and room for their longest
  // word: "Freundlichkeit" stays whole.
  auto* first = ControlOf<CStaticHTML>(frame, table->GetItem(8, true));
  EXPECT_GE(first->width(), (frame.view.canvas()->width() - 2 * scale().s(5)) / 3);
  const QFontMetrics metrics(first->font());
  EXPECT_GE(first->width(), WidestWord(metrics, QString::fromStdU16String(first->display_text())));
  EXPECT_LT(first->height(), 3 * metrics.height()) << "two lines, broken between the words";
}

// Counts pixels in the darker half of the lightness range, which runs from 0 to 255.
int DarkPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) dark += QColor(image.pixel(x, y)).lightness() < 128 ? 1 : 0;
  }
  return dark;
}

TEST_P(DensityTest, BoxesAndCirclesSitOnWhiteAndShowTheirCheckedState) {
  CItemPage* page = doc_.AddPage(u"Wahl");
  auto* box = AddChild<CItemCheckbox>(page, u"Brot");
  auto* circle = AddChild<CItemOption>(page, u"Kuchen");
  TestFrame frame;
  Fit(frame);
  Start(frame);
  for (const CItem* item : {static_cast<CItem*>(box), static_cast<CItem*>(circle)}) {
    auto* button = ControlOf<CButtonHTML>(frame, item);
    ASSERT_NE(button, nullptr);
    // Grabbed before setChecked, since the two images are compared below.
    const QImage off = button->grab().toImage();
    button->setChecked(true);
    const QImage on = button->grab().toImage();
    const QPoint centre(button->width() / 2, button->height() / 2);
    EXPECT_EQ(QColor(off.pixel(centre)), QColor(Qt::white)) << "unchecked is empty";
    // The checked mark covers a good part of the box, not a speck.
    EXPECT_GE(DarkPixels(on) - DarkPixels(off), button->height()) << "checked shows a dark mark";
    if (item == circle) {
      // The corner pixel lies outside the circle, so it shows what is painted behind it.
      EXPECT_EQ(QColor(off.pixel(0, 0)), QColor(Qt::white)) << "no square behind the circle";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, DensityTest,
                         ::testing::Values(DeviceScreenSetting{240, 320, ScreenScale{96, 96}},
                                           DeviceScreenSetting{480, 800, ScreenScale{192, 192}}),
                         [](const auto& info) {
                           // Gives names such as "240x320at96". GoogleTest accepts only letters,
                           // digits and underscores here, and each name must be unique within the
                           // suite.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "at" +
                                  std::to_string(info.param.scale.dpi_x);
                         });

}  // namespace
}  // namespace px
