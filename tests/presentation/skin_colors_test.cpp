#include "presentation/skin_colors.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "presentation/base_hue.h"

namespace px {
namespace {

TEST(SkinColor, ParsesOnlySevenCharacterHashRgb) {
  struct Case {
    const char16_t* text;
    bool ok;
    ColorRef want;
  };
  const Case cases[] = {
      {u"#FF0000", true, 0x0000FF},  // red lands in the low byte
      {u"#0000ff", true, 0xFF0000},
      {u"#E4EAF4", true, 0xF4EAE4},
      {u"#00Ff00", true, 0x00FF00},
      {u"FF0000", false, 0},
      {u"#F00", false, 0},
      {u"#FF00000", false, 0},
      {u" #FF0000", false, 0},
      {u"#GG0000", false, 0},
      {u"#-10000", false, 0},
      {u"", false, 0},
  };
  for (const Case& c : cases) {
    ColorRef got = 0x123456;
    EXPECT_EQ(ParseSkinColor(c.text, &got), c.ok) << Utf16ToUtf8(c.text);
    EXPECT_EQ(got, c.ok ? c.want : 0x123456u) << Utf16ToUtf8(c.text);
  }
}

TEST(SkinColor, TableStartsWithDefaultsAndKeepsWhatIsSet) {
  ResetSkinColors();
  EXPECT_EQ(GetSkinColor(kSkinView, false), Rgb(0xE4, 0xEA, 0xF4));
  EXPECT_EQ(GetSkinColor(kSkinStatus, false), Rgb(0xC8, 0xC8, 0xFF));
  EXPECT_EQ(GetSkinColor(kSkinButton, false), Rgb(0xC8, 0xC8, 0xFF));
  for (int slot = 0; slot < kSkinSlotCount; ++slot) EXPECT_EQ(GetSkinColor(slot, true), 0u);

  SetSkinColor(kSkinButton, false, Rgb(255, 0, 0));
  EXPECT_EQ(GetSkinColor(kSkinButton, false), 255u);
  EXPECT_EQ(GetSkinColor(kSkinStatus, false), Rgb(0xC8, 0xC8, 0xFF));
  SetSkinColor(7, true, 1);  // outside the table: ignored
  EXPECT_EQ(GetSkinColor(7, true), 0u);
  ResetSkinColors();
  EXPECT_EQ(GetSkinColor(kSkinButton, false), Rgb(0xC8, 0xC8, 0xFF));
}

TEST(Hue, FollowsThePlatformScale) {
  struct Case {
    ColorRef color;
    int hue;
  };
  const Case cases[] = {
      {Rgb(255, 0, 0), 0},       {Rgb(255, 255, 0), 40},   {Rgb(0, 255, 0), 80},
      {Rgb(0, 255, 255), 120},   {Rgb(0, 0, 255), 160},    {Rgb(255, 0, 255), 200},
      {Rgb(255, 128, 0), 20},    // 40 * 128/255 = 20.08
      {Rgb(255, 0, 128), 221},   // -20.08 + 0.5 truncates to -19, then + 240
      {Rgb(255, 0, 2), 0},       // -0.31 + 0.5 stays at 0, not 240
      {Rgb(128, 255, 128), 80},  // green ties broken towards green
      {Rgb(0, 0, 0), 160},       // greys get a defined hue
      {Rgb(128, 128, 128), 160}, {Rgb(255, 255, 255), 160},
  };
  for (const Case& c : cases) EXPECT_EQ(HueOfColor(c.color), c.hue) << std::hex << c.color;
}

TEST(Hue, SkinBaseHueMarksSchemesWithoutSw) {
  EXPECT_EQ(SkinBaseHue(Rgb(0, 0, 255), false), 416);
  EXPECT_EQ(SkinBaseHue(Rgb(0, 0, 255), true), 160);
  EXPECT_EQ(SkinBaseHue(Rgb(255, 0, 0), false), 256);
}

TEST(Hue, StoredValueIsReducedToEightBitsAndTheNotSwMark) {
  EXPECT_EQ(BaseHueFromValue(160), 160);
  EXPECT_EQ(BaseHueFromValue(416), 416);
  EXPECT_EQ(BaseHueFromValue(512), 256);
  EXPECT_EQ(BaseHueFromValue(700), 256 | (700 & 0xFF));
  EXPECT_EQ(BaseHueFromValue(0xFFFFFFFF), 0x1FF);
}

}  // namespace
}  // namespace px
