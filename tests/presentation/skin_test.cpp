#include "presentation/skin.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/registry.h"
#include "platform/files.h"
#include "platform/text.h"
#include "testing/memory_registry.h"

namespace px {
namespace {

namespace fs = std::filesystem;

const fs::path kFullSkin = fs::path(PX_TEST_DATA_DIR) / "skin" / "full.xml";

// Records what the skin does to the device's hue.
class FakeHue : public BaseHueStore {
 public:
  explicit FakeHue(int value) : value(value) {}
  int Read() override { return value; }
  void Write(int hue) override {
    writes.push_back(hue);
    value = hue;
  }
  int value;
  std::vector<int> writes;
};

class SkinTest : public testing::Test {
 protected:
  SkinTest() {
    ResetSkinColors();
    folder_ = fs::temp_directory_path() / ("px_skin_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  ~SkinTest() override {
    ResetSkinColors();
    fs::remove_all(folder_);
  }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path folder_;
};

TEST_F(SkinTest, FullSkinSetsColoursLogoAndBaseHue) {
  FakeHue hue(160);
  {
    CSkin skin(hue);
    EXPECT_TRUE(skin.LoadSkin(kFullSkin));
    EXPECT_EQ(GetSkinColor(kSkinView, true), Rgb(0x10, 0x10, 0x10));
    EXPECT_EQ(GetSkinColor(kSkinView, false), Rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(GetSkinColor(kSkinStatus, true), Rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(GetSkinColor(kSkinStatus, false), Rgb(0x00, 0x33, 0x66));
    EXPECT_EQ(GetSkinColor(kSkinButton, false), 255u);  // red buttons: red in the low byte
    EXPECT_EQ(skin.skin_folder(), kFullSkin.parent_path() / "");
    EXPECT_EQ(skin.logo_path(), kFullSkin.parent_path() / "images" / "logo.png");
    // Pure blue without "sw": hue 160 with bit 0x100.
    EXPECT_EQ(hue.writes, std::vector<int>{416});
    EXPECT_EQ(skin.saved_hue(), 160);
  }
  EXPECT_EQ(hue.writes, (std::vector<int>{416, 160}));  // restored when the skin goes
}

TEST_F(SkinTest, MalformedColoursKeepTheirValuesAndTheRestIsRead) {
  const fs::path path = Write("skin.xml",
                              "<PXSkin><colors>"
                              "<view back=\"#102030\" text=\"#F00\"/>"
                              "<status back=\"C8C8FF\" text=\"#00FF00\"/>"
                              "<button back=\"#0000FF\"/><button back=\"#00FF00\"/>"
                              "</colors><logo path=\"a.png\"/></PXSkin>");
  CSkin skin;
  // The first malformed colour is named, so a skin author finds it.
  EXPECT_EQ(skin.LoadSkin(path).ToText(),
            TextFromPath(path) + u", view text: \"#F00\" is no colour of the form #RRGGBB");
  EXPECT_EQ(GetSkinColor(kSkinView, false), Rgb(0x10, 0x20, 0x30));
  EXPECT_EQ(GetSkinColor(kSkinView, true), 0u);
  EXPECT_EQ(GetSkinColor(kSkinStatus, false), Rgb(0xC8, 0xC8, 0xFF));
  EXPECT_EQ(GetSkinColor(kSkinStatus, true), Rgb(0, 0xFF, 0));
  EXPECT_EQ(GetSkinColor(kSkinButton, false), Rgb(0, 0, 0xFF));  // the first element counts
  EXPECT_EQ(skin.logo_path(), folder_ / "a.png");
}

TEST_F(SkinTest, FilesThatAreNoSkinChangeNothing) {
  const fs::path paths[] = {
      folder_ / "missing.xml",
      Write("empty.xml", ""),
      Write("junk.xml", "\x01\x02 not xml <<"),
      Write("root.xml", "<Skin><colors><view back=\"#FF0000\"/></colors><basehue color=\"#0000FF\"/></Skin>"),
      Write("case.xml", "<pxskin><logo path=\"a.png\"/></pxskin>"),
  };
  for (const fs::path& path : paths) {
    FakeHue hue(160);
    {
      CSkin skin(hue);
      EXPECT_FALSE(skin.LoadSkin(path)) << path;
      EXPECT_EQ(GetSkinColor(kSkinView, false), Rgb(0xE4, 0xEA, 0xF4)) << path;
      EXPECT_TRUE(skin.logo_path().empty()) << path;
      EXPECT_EQ(skin.saved_hue(), -1) << path;
    }
    EXPECT_TRUE(hue.writes.empty()) << path;
  }
}

TEST_F(SkinTest, BaseHueFollowsSwAndIsLeftAloneWhenUnreadable) {
  struct Case {
    const char* element;
    bool ok;
    std::vector<int> writes;  // while the skin lives
    int saved;
  };
  const Case cases[] = {
      {"<basehue color=\"#0000FF\" sw=\"1\"/>", true, {}, 160},  // already the device's hue
      {"<basehue color=\"#0000FF\" sw=\"0\"/>", true, {416}, 160},
      {"<basehue color=\"#0000FF\" sw=\"\"/>", true, {416}, 160},
      {"<basehue color=\"#FFFF00\" sw=\"10\"/>", true, {40}, 160},
      {"<basehue color=\"#FF0000\"/>", true, {256}, 160},
      {"<basehue color=\"#808080\"/>", true, {416}, 160},  // grey counts as blue
      {"<basehue color=\"0000FF\"/>", false, {}, -1},
      {"<basehue sw=\"1\"/>", true, {}, -1},
  };
  for (const Case& c : cases) {
    FakeHue hue(160);
    CSkin skin(hue);
    EXPECT_EQ(skin.LoadSkin(Write("skin.xml", std::string("<PXSkin>") + c.element + "</PXSkin>")).ok(), c.ok)
        << c.element;
    EXPECT_EQ(hue.writes, c.writes) << c.element;
    EXPECT_EQ(skin.saved_hue(), c.saved) << c.element;
  }
}

TEST_F(SkinTest, SecondLoadRestoresTheDeviceHueNotTheFirstSkins) {
  FakeHue hue(100);
  {
    CSkin skin(hue);
    skin.LoadSkin(Write("a.xml", "<PXSkin><basehue color=\"#0000FF\"/></PXSkin>"));
    skin.LoadSkin(Write("b.xml", "<PXSkin><basehue color=\"#FF0000\"/></PXSkin>"));
    EXPECT_EQ(skin.saved_hue(), 100);
  }
  EXPECT_EQ(hue.writes, (std::vector<int>{416, 256, 100}));
}

TEST_F(SkinTest, LogoWithoutPathStaysEmptyAndDeviceNamesAreFoundIgnoringCase) {
  CSkin no_path;
  EXPECT_TRUE(no_path.LoadSkin(Write("skin.xml", "<PXSkin><logo file=\"a.png\"/></PXSkin>")));
  EXPECT_TRUE(no_path.logo_path().empty());

  fs::create_directories(folder_ / "Images");
  Write("Images/Logo.png", "png");
  CSkin device_names;
  device_names.LoadSkin(Write("skin.xml", "<PXSkin><logo path=\"images\\LOGO.PNG\"/></PXSkin>"));
  EXPECT_EQ(device_names.logo_path(), folder_ / "Images" / "Logo.png");
}

TEST_F(SkinTest, ProgramSkinIsTheSkinXmlBesideTheProgram) {
  Write("skin.xml", "<PXSkin><colors><status back=\"#112233\"/></colors></PXSkin>");
  ASSERT_EQ(setenv("PXVIEW_PROGRAM_DIR", folder_.c_str(), 1), 0);
  EXPECT_EQ(SkinFilePath(), folder_ / "skin.xml");
  CSkin skin;
  EXPECT_TRUE(skin.LoadSkin(SkinFilePath()));
  unsetenv("PXVIEW_PROGRAM_DIR");
  EXPECT_EQ(GetSkinColor(kSkinStatus, false), Rgb(0x11, 0x22, 0x33));
}

TEST(DeviceBaseHue, ReadsTheRegistryAndNeverWrites) {
  MemoryRegistry registry;
  SetRegistry(&registry);
  const std::u16string key = u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Color";
  EXPECT_EQ(DeviceBaseHue().Read(), kNoBaseHue);
  registry.SetValue(key, u"BaseHue", RegistryValue{RegistryValue::Type::kString, u"160", 0});
  EXPECT_EQ(DeviceBaseHue().Read(), 0);
  registry.SetValue(key, u"BaseHue", RegistryValue{RegistryValue::Type::kNumber, u"", 0x1A0});
  EXPECT_EQ(DeviceBaseHue().Read(), 416);
  DeviceBaseHue().Write(160);
  EXPECT_EQ(DeviceBaseHue().Read(), 416);
  SetRegistry(nullptr);
  EXPECT_EQ(DeviceBaseHue().Read(), kNoBaseHue);  // the host has no registry
}

}  // namespace
}  // namespace px
