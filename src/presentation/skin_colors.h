// The skin's colour table: three slots, each a text and a background colour,
// global to the program. It holds the defaults until a skin sets them and
// keeps what the skin set for the rest of the run.
#ifndef PXVIEW_PRESENTATION_SKIN_COLORS_H_
#define PXVIEW_PRESENTATION_SKIN_COLORS_H_

#include <cstdint>
#include <string_view>

namespace px {

// A colour as 0x00BBGGRR: red in the low byte, blue in the high byte.
using ColorRef = uint32_t;

constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
         (static_cast<ColorRef>(b & 0xFF) << 16);
}
constexpr int RedOf(ColorRef c) { return c & 0xFF; }
constexpr int GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }

// The slots and the skin elements that set them.
enum SkinSlot : int {
  kSkinView = 0,    // "view": survey selection and image window backgrounds
  kSkinStatus = 1,  // "status": the status bar
  kSkinButton = 2,  // "button": push buttons and the navigation bar's controls
};
constexpr int kSkinSlotCount = 3;

// The slot's text colour when `text` is true, its background colour otherwise.
// A slot outside 0..2 gives black.
ColorRef GetSkinColor(int slot, bool text);
void SetSkinColor(int slot, bool text, ColorRef color);
// Back to the defaults (black text; view #E4EAF4, status and button #C8C8FF).
void ResetSkinColors();

// Reads a skin colour value: exactly "#RRGGBB" with six hexadecimal digits.
// False for any other form; `out` is then unchanged.
bool ParseSkinColor(std::u16string_view text, ColorRef* out);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_SKIN_COLORS_H_
