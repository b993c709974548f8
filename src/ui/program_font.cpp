#include "ui/program_font.h"

#include "device/settings_keys.h"

namespace px {

QFont ProgramFont(int pixel_height) {
  QFont font(QString::fromStdU16String(FontFace()));
  font.setPixelSize(pixel_height > 0 ? pixel_height : 1);
  font.setWeight(QFont::Thin);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace px
