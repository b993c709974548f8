#include "presentation/base_hue.h"

#include <algorithm>

#include "platform/registry.h"

namespace px {
namespace {

constexpr int kGreyHue = 160;

constexpr char16_t kColorKey[] = u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Color";

class RegistryBaseHue : public BaseHueStore {
 public:
  int Read() override {
    RegistryValue value;
    if (!CurrentRegistry().ReadValue(kColorKey, u"BaseHue", &value)) return kNoBaseHue;
    if (value.type != RegistryValue::Type::kNumber) return 0;
    return BaseHueFromValue(value.number);
  }
  // The host has no colour scheme for a skin to change.
  void Write(int) override {}
};

}  // namespace

int HueOfColor(ColorRef color) {
  const double r = RedOf(color) / 255.0;
  const double g = GreenOf(color) / 255.0;
  const double b = BlueOf(color) / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  if (max == min) return kGreyHue;
  const double span = max - min;
  double h;
  if (r > g && r > b) {
    h = 40 * (g - b) / span;
  } else if (g >= r && g > b) {
    h = 40 * (2 + (b - r) / span);
  } else {
    h = 40 * (4 + (r - g) / span);
  }
  int hue = static_cast<int>(h + 0.5);  // truncates toward zero
  if (hue < 0) hue += 240;
  return hue;
}

int SkinBaseHue(ColorRef color, bool sw) {
  int hue = HueOfColor(color);
  if (!sw) hue |= kBaseHueNotSw;
  return hue;
}

int BaseHueFromValue(uint32_t value) {
  int hue = static_cast<int>(value & 0xFF);
  if (value >= 512 || (value & kBaseHueNotSw) != 0) hue |= kBaseHueNotSw;
  return hue;
}

BaseHueStore& DeviceBaseHue() {
  static RegistryBaseHue store;
  return store;
}

void SetBaseHue(BaseHueStore& store, int hue) {
  if (store.Read() != hue) store.Write(hue);
}

}  // namespace px
