// The formatted-text controls and the input field: markup shown as plain
// text, measuring, buddies, radio groups, digits-only fields, focus.
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "ui/ui_fixture.h"
#include "device/settings_keys.h"
#include "ui/button_html.h"
#include "ui/edit_my.h"
#include "ui/program_font.h"
#include "ui/color.h"
#include "presentation/skin_colors.h"
#include "ui/static_html.h"

namespace px {
namespace {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { UseSmallDeviceScreen(); }
  CommandRecorder window_;
};

TEST_F(ControlsTest, LabelShowsMarkupAsPlainTextAndKeepsTheRawText) {
  CStaticHTML label(&window_, nullptr, 1000);
  label.SetWindowText(u"<b>Wie alt</b> sind Sie?");
  EXPECT_EQ(label.display_text(), u"Wie alt sind Sie?");
  EXPECT_EQ(label.raw_text(), u"<b>Wie alt</b> sind Sie?");
}

// A label's words are split as a regular expression's "\s+" splits them,
// for every UTF-16 unit between two words (half of a surrogate pair alone
// included), runs of white space and white space at either end.
TEST_F(ControlsTest, WordsAreSplitAtWhiteSpaceAsTheRegularExpressionSplitsThem) {
  const QRegularExpression spaces(QStringLiteral("\\s+"));
  std::vector<QString> texts = {QString(), QStringLiteral(" "), QStringLiteral(" \t\r\n a  b \v\f"),
                                QStringLiteral("ein Wort"), QString::fromUtf16(u"\u00A0a\u2003b\u0085c")};
  for (char16_t unit = 1; unit != 0; ++unit) texts.push_back(QStringLiteral("ab ") + QChar(unit) + QStringLiteral("cde"));
  texts.push_back(QString::fromUtf16(u"a \U0001F600 b"));
  for (const QString& text : texts) {
    ASSERT_EQ(Words(text), text.split(spaces, Qt::SkipEmptyParts)) << text.toStdString();
  }
}

TEST_F(ControlsTest, LabelHeightFollowsWrappingAndLineBreaks) {
  CStaticHTML one(&window_, nullptr, 1000);
  one.resize(200, 10);
  one.SetWindowText(u"Kurz");
  CStaticHTML broken(&window_, nullptr, 1001);
  broken.resize(200, 10);
  broken.SetWindowText(u"Kurz<br>Zeile");
  CStaticHTML narrow(&window_, nullptr, 1002);
  narrow.resize(40, 10);
  narrow.SetWindowText(u"viele Worte in einer schmalen Spalte");

  const Rect line = one.CalcWindowRect();
  EXPECT_EQ(line.left, 0);
  EXPECT_EQ(line.right, 200);
  EXPECT_GT(line.bottom, 0);
  EXPECT_GE(broken.CalcWindowRect().bottom, 2 * line.bottom - 2);
  EXPECT_GE(narrow.CalcWindowRect().bottom, 3 * line.bottom - 3);
}

TEST_F(ControlsTest, FontSizeIsScaledByTheWholeFactorOfTheScreen) {
  CStaticHTML label(&window_, nullptr, 1000);
  label.SetFontSize(14);
  EXPECT_EQ(label.font_height(), 14);
  SetDeviceScreen(DeviceScreenSetting{480, 800, ScreenScale{192, 192}});
  label.SetFontSize(14);
  EXPECT_EQ(label.font_height(), 28);
}

TEST_F(ControlsTest, TappingALabelClicksItsBuddyExactlyAsTheBoxWould) {
  CButtonHTML box(&window_, ButtonKind::kCheckBox, 1000);
  CStaticHTML label(&window_, &box, 1001);
  label.resize(100, 20);
  int clicks = 0;
  QObject::connect(&box, &QAbstractButton::clicked, [&clicks] { ++clicks; });
  Tap(&label, QPoint(5, 5));
  EXPECT_TRUE(box.isChecked());
  Tap(&label, QPoint(5, 5));
  EXPECT_FALSE(box.isChecked());
  EXPECT_EQ(clicks, 2);

  box.setEnabled(false);
  Tap(&label, QPoint(5, 5));
  EXPECT_FALSE(box.isChecked());
}

TEST_F(ControlsTest, ChoiceButtonsShowNoTextAndMeasureAsTheBoxAlone) {
  for (ButtonKind kind : {ButtonKind::kCheckBox, ButtonKind::kRadio}) {
    CButtonHTML button(&window_, kind, 1000);
    button.SetWindowText(u"Sehr <u>gut</u>");
    EXPECT_EQ(button.display_text(), u"");
    EXPECT_EQ(button.raw_text(), u"Sehr <u>gut</u>");
    EXPECT_EQ(button.CalcWindowRect(), (Rect{0, 0, 15, 15}));
  }
}

TEST_F(ControlsTest, OnADenseScreenTheBoxGrowsBothWays) {
  // Scaled in width only, the box was squeezed into half its height.
  SetDeviceScreen(DeviceScreenSetting{480, 800, ScreenScale{192, 192}});
  CButtonHTML button(&window_, ButtonKind::kRadio, 1000);
  EXPECT_EQ(button.CalcWindowRect(), (Rect{0, 0, 30, 30}));
}

TEST_F(ControlsTest, PushButtonMeasuresItsCaptionAndItsFontFollowsTheLine) {
  CButtonHTML button(&window_, ButtonKind::kPush, 2030);
  button.SetWindowText(u"Foto &amp; Video");
  EXPECT_EQ(button.display_text(), u"Foto && Video");
  const QSize text = QFontMetrics(button.font()).size(Qt::TextShowMnemonic, QStringLiteral("Foto && Video"));
  const Rect r = button.CalcWindowRect();
  EXPECT_EQ(r.right, text.width());
  EXPECT_GT(r.right, 0);
  EXPECT_EQ(r.bottom, std::max(15, text.height()));
  EXPECT_EQ(button.font_height(), r.bottom - 2);
}

TEST_F(ControlsTest, AFontHeightIsTheCellAsOnTheDevice) {
  for (int height : {8, 15, 18, 20, 27, 40}) {
    const QFont font = ProgramFont(height);
    EXPECT_LE(QFontMetrics(font).height(), height) << height;
    // The largest such font: one pixel more would overflow the cell.
    QFont larger = font;
    larger.setPixelSize(font.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(larger).height(), height) << height;
  }
}

// Every cell from a pixel to a title's height gets the largest em whose cell
// fits, whatever the face: hinted, unhinted at small sizes, or missing and
// stood in for.
TEST_F(ControlsTest, AFontIsTheLargestWhoseCellFitsAtEveryHeight) {
  constexpr int kTallest = 120;
  ScopedSettings settings;
  for (const char16_t* face : {u"Arial", u"DejaVu Sans", u"Courier New", u"No Such Face"}) {
    settings.store().WriteString(kSectionData, kKeyFont, face);
    QFont sized = ProgramFont(10);  // the face, weight and smoothing
    std::vector<int> cell_of_em(kTallest + 1);
    for (int em = 1; em <= kTallest; ++em) {
      sized.setPixelSize(em);
      cell_of_em[em] = QFontMetrics(sized).height();
    }
    for (int cell = 1; cell <= kTallest; ++cell) {
      int largest = 1;  // the smallest em stands in when nothing fits
      for (int em = 1; em <= cell; ++em) {
        if (cell_of_em[em] <= cell) largest = em;
      }
      EXPECT_EQ(ProgramFont(cell).pixelSize(), largest) << QString::fromStdU16String(face).toStdString() << ", cell " << cell;
    }
  }
}

TEST_F(ControlsTest, AMeasuredPushButtonsCaptionFitsItsLine) {
  CButtonHTML button(&window_, ButtonKind::kPush, 1900);
  button.SetWindowText(u"Markenstudie (4)");
  const Rect line = button.CalcWindowRect();
  EXPECT_LE(QFontMetrics(button.font()).height(), line.height());
  // Measuring again does not make the caption grow out of its line.
  EXPECT_LE(button.CalcWindowRect().height(), line.height());
}

// Rows of the button's grab that hold caption pixels: any colour but the
// skin's button background.
std::vector<int> CaptionRows(QWidget& button) {
  const QImage image = button.grab().toImage();
  const QRgb background = ToQColor(GetSkinColor(kSkinButton, false)).rgb();
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != background) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST_F(ControlsTest, ACaptionTooWideForOneLineWrapsWhenTheButtonHasRoomForTwo) {
  CButtonHTML button(&window_, ButtonKind::kPush, 1900);
  button.SetWindowText(u"Kundenbefragung B\u00e4ckerei M\u00fcller (0)");
  const int line = button.CalcWindowRect().height();
  button.setGeometry(0, 0, 168, 2 * line);
  std::vector<int> rows = CaptionRows(button);
  ASSERT_FALSE(rows.empty());
  // One centred line would leave the top and bottom quarters empty.
  EXPECT_LT(rows.front(), line / 2);
  EXPECT_GT(rows.back(), 2 * line - line / 2);

  // A button one line high keeps the caption on one centred line.
  button.setGeometry(0, 0, 168, line);
  rows = CaptionRows(button);
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.front(), 0);
  EXPECT_LT(rows.back(), line - 1);
}

TEST_F(ControlsTest, PushButtonClickSendsItsCommandToTheHoldingWindow) {
  CButtonHTML button(&window_, ButtonKind::kPush, 2030);
  button.click();
  EXPECT_EQ(window_.commands, std::vector<int>{2030});
}

TEST_F(ControlsTest, RadioButtonsClearTheirGroupOnlyUpToTheNextGroupStart) {
  // Two table rows: each starts a group.
  std::vector<std::unique_ptr<CButtonHTML>> row;
  for (int i = 0; i < 4; ++i) {
    row.push_back(std::make_unique<CButtonHTML>(&window_, ButtonKind::kRadio, 1000 + i));
    row.back()->SetGroupStart(i % 2 == 0);
  }
  row[0]->click();
  row[2]->click();
  row[1]->click();
  EXPECT_FALSE(row[0]->isChecked());
  EXPECT_TRUE(row[1]->isChecked());
  EXPECT_TRUE(row[2]->isChecked());
  row[1]->click();  // a checked radio button stays checked
  EXPECT_TRUE(row[1]->isChecked());
}

TEST_F(ControlsTest, RadioButtonsWithoutGroupStartsFormOneGroup) {
  CButtonHTML a(&window_, ButtonKind::kRadio, 1000);
  CButtonHTML box(&window_, ButtonKind::kCheckBox, 1001);
  CButtonHTML b(&window_, ButtonKind::kRadio, 1002);
  box.click();
  a.click();
  b.click();
  EXPECT_FALSE(a.isChecked());
  EXPECT_TRUE(b.isChecked());
  EXPECT_TRUE(box.isChecked());  // check boxes are no part of a radio group
}

TEST_F(ControlsTest, NumericFieldTakesDigitsOnly) {
  CEditMY edit(&window_, 1000, true, false);
  edit.setFocus();
  Type(edit.focusProxy(), QStringLiteral("12a-3"));
  EXPECT_EQ(edit.GetWindowText(), u"123");
}

TEST_F(ControlsTest, FieldsKeepTheirMaximumLength) {
  CEditMY line(&window_, 1000, false, false);
  line.SetMaxLength(4);
  line.SetWindowText(u"abcdef");
  EXPECT_EQ(line.GetWindowText(), u"abcd");
  CEditMY area(&window_, 1001, false, true);
  area.SetMaxLength(3);
  area.SetWindowText(u"a\nbcd");
  EXPECT_EQ(area.GetWindowText(), u"a\nb");
  CEditMY unlimited(&window_, 1002, false, false);
  unlimited.SetMaxLength(0);
  unlimited.SetWindowText(std::u16string(500, u'x'));
  EXPECT_EQ(unlimited.GetWindowText().size(), 500u);
}

TEST_F(ControlsTest, FieldHeightIsOneLineBelowTwoLinesElseLinesTimesLineHeightWithPadding) {
  CEditMY edit(&window_, 1000, false, true);
  edit.SetFontHeight(18);
  const int line = std::max(QFontMetrics(edit.font()).height(), QFontMetrics(edit.font()).lineSpacing());
  const Rect one = edit.CalcWindowRect(0);
  EXPECT_EQ(one.bottom, std::max(line, 20) + 2 * 5);
  EXPECT_EQ(edit.CalcWindowRect(1), one);
  EXPECT_EQ(edit.CalcWindowRect(4).bottom - one.bottom, 3 * std::max(line, 20));
  EXPECT_GT(one.right, 10);
}

TEST_F(ControlsTest, FocusOnAFieldPostsNormalScreenModeToTheMainWindow) {
  window_.show();
  CEditMY edit(&window_, 1000, false, false);
  edit.show();
  window_.activateWindow();
  edit.setFocus();
  QFocusEvent focus_in(QEvent::FocusIn);  // sendEvent leaves the event to its caller
  QCoreApplication::sendEvent(edit.focusProxy(), &focus_in);
  EXPECT_TRUE(window_.commands.empty());  // posted, not sent
  DeliverPosted();
  ASSERT_FALSE(window_.commands.empty());
  EXPECT_EQ(window_.commands.back(), kCommandNormalScreen);
}

}  // namespace
}  // namespace px
