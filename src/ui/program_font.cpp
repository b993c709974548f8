#include "ui/program_font.h"

#include <QFontMetrics>

#include "device/settings_keys.h"

namespace px {
namespace {

int CellHeight(QFont font, int pixel_size) {
  font.setPixelSize(pixel_size);
  return QFontMetrics(font).height();
}

}  // namespace

QFont ProgramFont(int cell_height) {
  const int cell = cell_height > 0 ? cell_height : 1;
  QFont font(QString::fromStdU16String(FontFace()));
  font.setWeight(QFont::Thin);
  font.setStyleStrategy(QFont::PreferAntialias);
  // Qt sizes a font by its em, the device by its cell, which is taller: the
  // largest em whose cell still fits, found by halving (an em is never taller
  // than its cell), so even a huge cell costs a few measurements.
  int fits = 1;
  int too_big = cell + 1;
  while (too_big - fits > 1) {
    const int middle = fits + (too_big - fits) / 2;
    (CellHeight(font, middle) <= cell ? fits : too_big) = middle;
  }
  font.setPixelSize(fits);
  return font;
}

}  // namespace px
