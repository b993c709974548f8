#include "ui/program_font.h"

#include <QFontMetrics>
#include <algorithm>
#include <map>

#include "device/settings_keys.h"

namespace px {
namespace {

// Cells measured for one font, by em: each new em asks the font system for a
// face of that size, which is the costly part.
class CellHeights {
 public:
  explicit CellHeights(QFont font) : font_(std::move(font)) {}

  int Of(int pixel_size) {
    auto [at, fresh] = cells_.try_emplace(pixel_size, 0);
    if (fresh) {
      font_.setPixelSize(pixel_size);
      at->second = QFontMetrics(font_).height();
    }
    return at->second;
  }

 private:
  QFont font_;
  std::map<int, int> cells_;
};

// The share of the cell a face's em takes, about: the first guess.
constexpr int kEmPercentOfCell = 90;

}  // namespace

QFont ProgramFont(int cell_height) {
  const int cell = cell_height > 0 ? cell_height : 1;
  QFont font(QString::fromStdU16String(FontFace()));
  font.setWeight(QFont::Thin);
  font.setStyleStrategy(QFont::PreferAntialias);
  // Qt sizes a font by its em, the device by its cell, which is taller: the
  // largest em whose cell still fits (an em is never taller than its cell).
  // Cells grow with the em in the face's proportion, give or take a pixel of
  // rounding, so one measurement tells where to look and steps of one pixel
  // settle it: two or three sizes asked for instead of a halving's five or six.
  CellHeights cells(font);
  int em = std::clamp(cell * kEmPercentOfCell / 100, 1, cell);
  if (const int measured = cells.Of(em); measured > 0) em = std::clamp(em * cell / measured, 1, cell);
  while (em > 1 && cells.Of(em) > cell) --em;
  while (em < cell && cells.Of(em + 1) <= cell) ++em;
  font.setPixelSize(em);
  return font;
}

}  // namespace px
