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
  // Qt sizes a font by its em, the device by its cell, which is taller: start
  // from the em that the face's proportions give and settle on the largest
  // whose cell still fits.
  const int natural = CellHeight(font, cell);
  int size = natural > cell ? cell * cell / natural : cell;
  if (size < 1) size = 1;
  while (size > 1 && CellHeight(font, size) > cell) --size;
  while (CellHeight(font, size + 1) <= cell) ++size;
  font.setPixelSize(size);
  return font;
}

}  // namespace px
