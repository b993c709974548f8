#include "presentation/skin.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/folders.h"
#include "xml/xml_document.h"

namespace px {
namespace {

constexpr const char16_t* kSlotElements[kSkinSlotCount] = {u"view", u"status", u"button"};

// Reads one colour attribute into the table; false when present but malformed.
bool ReadColor(const CXmlElement& element, const char16_t* attribute, int slot, bool text) {
  const CNameValue* value = element.FindAttribute(attribute);
  if (value == nullptr) return true;
  ColorRef color;
  if (!ParseSkinColor(value->GetValue(), &color)) return false;
  SetSkinColor(slot, text, color);
  return true;
}

// Skins written for the device name their files with backslashes.
std::filesystem::path SkinRelativePath(std::u16string value) {
  std::replace(value.begin(), value.end(), u'\\', u'/');
  return PathFromText(value);
}

}  // namespace

std::filesystem::path SkinFilePath() { return FindProgramFile("skin.xml").value_or(ProgramFolder() / "skin.xml"); }

CSkin::CSkin(BaseHueStore& hue_store) : hue_store_(hue_store) {}

CSkin::~CSkin() {
  if (saved_hue_ != -1) SetBaseHue(hue_store_, saved_hue_);
}

bool CSkin::LoadSkin(const std::filesystem::path& path) {
  CXmlDocument document;
  if (!document.LoadFile(path)) return false;
  skin_folder_ = path.parent_path() / "";
  const CXmlElement* root = document.GetRoot();
  if (root == nullptr || root->GetName() != u"PXSkin") return false;

  bool ok = true;
  if (const CXmlElement* colors = root->FindChild(u"colors")) ok = ReadColors(*colors);
  if (const CXmlElement* logo = root->FindChild(u"logo")) {
    if (const CNameValue* value = logo->FindAttribute(u"path")) {
      // The plain concatenation keeps the logo inside the skin folder.
      const std::filesystem::path built = skin_folder_.native() + SkinRelativePath(value->GetValue()).native();
      logo_path_ = ResolvePathNoCase(built).value_or(built);
    }
  }
  if (const CXmlElement* base_hue = root->FindChild(u"basehue")) ok = ReadBaseHue(*base_hue) && ok;
  return ok;
}

bool CSkin::ReadColors(const CXmlElement& colors) {
  bool ok = true;
  for (int slot = 0; slot < kSkinSlotCount; ++slot) {
    const CXmlElement* element = colors.FindChild(kSlotElements[slot]);
    if (element == nullptr) continue;
    ok = ReadColor(*element, u"text", slot, true) && ok;
    ok = ReadColor(*element, u"back", slot, false) && ok;
  }
  return ok;
}

bool CSkin::ReadBaseHue(const CXmlElement& base_hue) {
  const CNameValue* color_value = base_hue.FindAttribute(u"color");
  if (color_value == nullptr) return true;
  ColorRef color;
  // A colour that cannot be read has no hue: the device keeps its own.
  if (!ParseSkinColor(color_value->GetValue(), &color)) return false;
  const CNameValue* sw_value = base_hue.FindAttribute(u"sw");
  const bool sw = sw_value != nullptr && !sw_value->GetValue().empty() && sw_value->GetValue()[0] == u'1';
  // A second skin must not take the first one's hue for the device's own.
  if (saved_hue_ == -1) saved_hue_ = hue_store_.Read();
  SetBaseHue(hue_store_, SkinBaseHue(color, sw));
  return true;
}

}  // namespace px
