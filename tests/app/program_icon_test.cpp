/*
 * Checks that ProgramIcon() cannot be told apart from DrawnProgramIcon(), which serves as the
 * reference. Both icons get the same requests and their answers are compared, down to the pixels.
 * Copies that receive extra pictures come last, so the original can be checked for side effects.
 */
#include "app/program_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <vector>

namespace px {
namespace {

// Paints onto a white 160 by 160 canvas that holds each rectangle used below, so position and
// transparency count in the comparison as well as the picture.
QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  icon.paint(&painter, rect, Qt::AlignCenter, mode, state);
  return image;
}

// The icon drawn when first asked for answers every question as the icon
// drawn at once: sizes, pictures at every pixel ratio, painting, and a
// picture added to a copy.
TEST(ProgramIcon, AnswersAsTheIconDrawnAtOnce) {
  const QIcon drawn = DrawnProgramIcon();
  const QIcon icon = ProgramIcon();
  EXPECT_FALSE(icon.isNull());
  // Includes non-square sizes and an empty one. With 4 modes, 2 states and 3 ratios, the 11 sizes
  // give 264 pairs of pixmaps.
  const std::vector<QSize> sizes = {{1, 1},   {16, 16},   {20, 20}, {40, 40}, {48, 48},  {100, 100},
                                    {128, 128}, {256, 256}, {64, 32}, {20, 90}, {0, 0}};
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
    for (QIcon::State state : {QIcon::Off, QIcon::On}) {
      EXPECT_EQ(icon.availableSizes(mode, state), drawn.availableSizes(mode, state)) << mode << state;
      for (const QSize& size : sizes) {
        EXPECT_EQ(icon.actualSize(size, mode, state), drawn.actualSize(size, mode, state)) << size.width();
        for (qreal ratio : {1.0, 1.5, 2.0}) {
          const QPixmap got = icon.pixmap(size, ratio, mode, state);
          const QPixmap want = drawn.pixmap(size, ratio, mode, state);
          // Compared separately because image equality covers the pixels but not the ratio.
          EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio()) << size.width() << " " << ratio;
          EXPECT_EQ(got.toImage(), want.toImage()) << size.width() << "x" << size.height() << " " << ratio;
        }
      }
      // The wide rectangle tests centring: a square picture 50 pixels high would start at x = 10 +
      // (100 - 50) / 2 = 35.
      for (const QRect& rect : {QRect(0, 0, 64, 64), QRect(10, 20, 100, 50), QRect(5, 5, 33, 33)}) {
        EXPECT_EQ(Painted(icon, rect, mode, state), Painted(drawn, rect, mode, state)) << rect.width();
      }
    }
  }
  // A copy that takes a picture, and a copy of that copy taking one more.
  auto with_square = [](QIcon icon, Qt::GlobalColor color, int side) {
    // The icon arrives by value and QIcon shares its data until changed, so addPixmap() must
    // detach this copy from the caller's icon.
    QPixmap square(side, side);
    square.fill(color);
    icon.addPixmap(square);
    return icon;
  };
  const QIcon copy = with_square(icon, Qt::red, 10);
  const QIcon drawn_copy = with_square(drawn, Qt::red, 10);
  EXPECT_EQ(copy.availableSizes(), drawn_copy.availableSizes());
  EXPECT_EQ(copy.pixmap(10, 10).toImage(), drawn_copy.pixmap(10, 10).toImage());
  EXPECT_EQ(with_square(copy, Qt::blue, 12).availableSizes(), with_square(drawn_copy, Qt::blue, 12).availableSizes());
  EXPECT_EQ(icon.availableSizes(), drawn.availableSizes()) << "the copy took the picture, not the original";
}

}  // namespace
}  // namespace px
