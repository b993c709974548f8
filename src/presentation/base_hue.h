// The device's colour-scheme hue, which a skin may set for as long as the
// program runs. Hues use the platform's 0..239 scale; bit 0x100 in a base hue
// marks a scheme that is not the "sw" variant.
#ifndef PXVIEW_PRESENTATION_BASE_HUE_H_
#define PXVIEW_PRESENTATION_BASE_HUE_H_

#include <cstdint>

#include "presentation/skin_colors.h"

namespace px {

// The base hue read when the device has none to offer.
constexpr int kNoBaseHue = 512;
constexpr int kBaseHueNotSw = 0x100;

// Hue of a colour on the 0..239 scale. A grey (all components equal) has no
// hue of its own and gets 160, the value the platform's own colour conversion
// gives achromatic colours.
int HueOfColor(ColorRef color);

// The base hue a skin asks for: the colour's hue, with bit 0x100 set unless
// the skin's "sw" flag is on.
int SkinBaseHue(ColorRef color, bool sw);

// A stored 32-bit base hue value reduced to what the program compares and
// restores: the low 8 bits, with bit 0x100 set when the value is at least
// 512 or has that bit.
int BaseHueFromValue(uint32_t value);

// Where the base hue lives. Reading gives kNoBaseHue when it cannot be read.
class BaseHueStore {
 public:
  virtual ~BaseHueStore() = default;
  virtual int Read() = 0;
  virtual void Write(int hue) = 0;
};

// The device's store: reads the value "BaseHue" of the registry key
// HKEY_LOCAL_MACHINE\Software\Microsoft\Color (kNoBaseHue when it cannot be
// read, 0 when it is not a number). This system has no colour scheme to
// change, so writing does nothing.
BaseHueStore& DeviceBaseHue();

// Sets the hue unless it is already the current one.
void SetBaseHue(BaseHueStore& store, int hue);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_BASE_HUE_H_
