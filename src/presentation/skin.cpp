#include "presentation/skin.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/folders.h"
#include "xml/xml_document.h"

namespace px {
namespace {

constexpr const char16_t* kSlotElements[kSkinSlotCount] = {u"view", u"status", u"button"};

// The failure of a colour attribute that does not read, named "<element> <attribute>".
Status MalformedColor(const CXmlElement& element, const char16_t* attribute, const std::u16string& value) {
  return Status::Error(u"\"" + value + u"\" is no colour of the form #RRGGBB", u"", 0,
                       element.GetName() + u" " + attribute);
}

// Reads one colour attribute into the table; fails when present but malformed.
Status ReadColor(const CXmlElement& element, const char16_t* attribute, int slot, bool text) {
  const CNameValue* value = element.FindAttribute(attribute);
  if (value == nullptr) return Status();
  ColorRef color;
  if (!ParseSkinColor(value->GetValue(), &color)) {
    return MalformedColor(element, attribute, value->GetValue());
  }
  SetSkinColor(slot, text, color);
  return Status();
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

Status CSkin::LoadSkin(const std::filesystem::path& path) {
  CXmlDocument document;
  if (Status read = document.LoadFile(path); !read.ok()) return read;
  skin_folder_ = path.parent_path() / "";
  const CXmlElement* root = document.GetRoot();
  if (root == nullptr || root->GetName() != u"PXSkin") {
    return Status::Error(u"its root element is not PXSkin", TextFromPath(path));
  }

  // The first malformed colour is named; the others are read all the same.
  Status status;
  auto keep_first = [&status](Status next) {
    if (status.ok()) status = std::move(next);
  };
  if (const CXmlElement* colors = root->FindChild(u"colors")) keep_first(ReadColors(*colors));
  if (const CXmlElement* logo = root->FindChild(u"logo")) {
    if (const CNameValue* value = logo->FindAttribute(u"path")) {
      // The plain concatenation keeps the logo inside the skin folder.
      const std::filesystem::path built = skin_folder_.native() + SkinRelativePath(value->GetValue()).native();
      logo_path_ = ResolvePathNoCase(built).value_or(built);
    }
  }
  if (const CXmlElement* base_hue = root->FindChild(u"basehue")) keep_first(ReadBaseHue(*base_hue));
  return status.ok() ? status : status.InFile(TextFromPath(path));
}

Status CSkin::ReadColors(const CXmlElement& colors) {
  Status status;
  for (int slot = 0; slot < kSkinSlotCount; ++slot) {
    const CXmlElement* element = colors.FindChild(kSlotElements[slot]);
    if (element == nullptr) continue;
    for (Status read : {ReadColor(*element, u"text", slot, true), ReadColor(*element, u"back", slot, false)}) {
      if (status.ok()) status = std::move(read);
    }
  }
  return status;
}

Status CSkin::ReadBaseHue(const CXmlElement& base_hue) {
  const CNameValue* color_value = base_hue.FindAttribute(u"color");
  if (color_value == nullptr) return Status();
  ColorRef color;
  // A colour that cannot be read has no hue: the device keeps its own.
  if (!ParseSkinColor(color_value->GetValue(), &color)) {
    return MalformedColor(base_hue, u"color", color_value->GetValue());
  }
  const CNameValue* sw_value = base_hue.FindAttribute(u"sw");
  const bool sw = sw_value != nullptr && !sw_value->GetValue().empty() && sw_value->GetValue()[0] == u'1';
  // A second skin must not take the first one's hue for the device's own.
  if (saved_hue_ == -1) saved_hue_ = hue_store_.Read();
  SetBaseHue(hue_store_, SkinBaseHue(color, sw));
  return Status();
}

}  // namespace px
