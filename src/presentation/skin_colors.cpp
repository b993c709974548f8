#include "presentation/skin_colors.h"

namespace px {
namespace {

struct SlotColors {
  ColorRef text;
  ColorRef back;
};

constexpr SlotColors kDefaults[kSkinSlotCount] = {
    {Rgb(0, 0, 0), Rgb(0xE4, 0xEA, 0xF4)},
    {Rgb(0, 0, 0), Rgb(0xC8, 0xC8, 0xFF)},
    {Rgb(0, 0, 0), Rgb(0xC8, 0xC8, 0xFF)},
};

SlotColors g_colors[kSkinSlotCount] = {kDefaults[0], kDefaults[1], kDefaults[2]};

bool ValidSlot(int slot) { return slot >= 0 && slot < kSkinSlotCount; }

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

ColorRef GetSkinColor(int slot, bool text) {
  if (!ValidSlot(slot)) return 0;
  return text ? g_colors[slot].text : g_colors[slot].back;
}

void SetSkinColor(int slot, bool text, ColorRef color) {
  if (!ValidSlot(slot)) return;
  (text ? g_colors[slot].text : g_colors[slot].back) = color;
}

void ResetSkinColors() {
  for (int i = 0; i < kSkinSlotCount; ++i) g_colors[i] = kDefaults[i];
}

bool ParseSkinColor(std::u16string_view text, ColorRef* out) {
  if (text.size() != 7 || text[0] != u'#') return false;
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    int high = HexDigit(text[1 + 2 * i]);
    int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    rgb[i] = high * 16 + low;
  }
  *out = Rgb(rgb[0], rgb[1], rgb[2]);
  return true;
}

}  // namespace px
