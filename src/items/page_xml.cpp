// The project-file form of pages and questions: the page part (heading,
// flags, page-name lists, scripts) and the children.
#include <memory>
#include <string>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "items/survey_pages.h"
#include "xml/xml_element.h"

namespace px {
namespace {

// A page-name list as an element holding one empty element per name.
bool SaveNameList(CXmlElement* element, const char16_t* list_name, const std::vector<std::u16string>& names) {
  if (names.empty()) return true;
  CXmlElement* list = element->AddChild(list_name);
  if (!list) return false;
  bool ok = true;
  for (const std::u16string& name : names) ok = list->AddChild(name) != nullptr && ok;
  return ok;
}

void LoadNameList(const CXmlElement& element, const char16_t* list_name, std::vector<std::u16string>* names) {
  const CXmlElement* list = element.FindChild(list_name);
  if (!list) return;
  for (int i = 0; i < list->GetChildCount(); ++i) names->push_back(list->GetChild(i)->GetName());
}

// A `generated` script is one the page does not have: it is written for
// readers that take a jump only from a next script, and marked so that it is
// not read back as the page's own.
bool SaveScript(CXmlElement* element, const char16_t* name, const std::u16string& script, bool generated = false) {
  if (script.empty()) return true;
  CXmlElement* child = element->AddChild(name);
  if (!child) return false;
  bool ok = !generated || child->AddAttribute(u"generated", 1);
  return child->SetText(script) && ok;
}

// The content of the first child named `name`; `script` unchanged without
// one or when that child holds a generated script.
void LoadScript(const CXmlElement& element, const char16_t* name, std::u16string* script) {
  const CXmlElement* child = element.FindChild(name);
  if (child && !child->FindAttribute(u"generated")) *script = child->GetText();
}

}  // namespace

std::unique_ptr<CItem> NewCellItem(int kind, CItemPage* parent) {
  switch (kind) {
    case kItemText: return std::make_unique<CItemText>(parent);
    case kItemCheckbox: return std::make_unique<CItemCheckbox>(parent);
    case kItemOption: return std::make_unique<CItemOption>(parent);
    case kItemEdit: return std::make_unique<CItemEdit>(parent);
    default: return nullptr;
  }
}

bool CItemPage::XmlPage(CXmlElement* element, bool save) {
  if (!save) {
    if (const CXmlElement* query = element->FindChild(u"query")) SetText(query->GetText());
    if (const CNameValue* rows = element->FindAttribute(u"rndrows")) SetRandomRows(true, ParseInt(rows->GetValue()));
    no_back_ = element->FindAttribute(u"noback") != nullptr;
    reset_ = element->FindAttribute(u"reset") != nullptr;
    Logic loaded = logic();
    LoadNameList(*element, u"rndblocks", &loaded.random_blocks);
    LoadNameList(*element, u"hideitems", &loaded.hide_items);
    LoadNameList(*element, u"showitems", &loaded.show_items);
    LoadScript(*element, u"thisQ", &loaded.this_script);
    LoadScript(*element, u"nextQ", &loaded.next_script);
    LoadScript(*element, u"set", &loaded.set_script);
    LoadScript(*element, u"print", &loaded.print_script);
    if (logic_ || !loaded.empty()) MutableLogic() = std::move(loaded);
    return true;
  }
  CXmlElement* query = element->AddChild(u"query");
  bool ok = query && query->SetText(GetText());
  if (GetRandomRows()) ok = element->AddAttribute(u"rndrows", GetFixedCount()) && ok;
  if (no_back_) ok = element->AddAttribute(u"noback", 1) && ok;
  if (reset_) ok = element->AddAttribute(u"reset", 1) && ok;
  ok = SaveNameList(element, u"rndblocks", GetRandomBlocks()) && ok;
  ok = SaveNameList(element, u"hideitems", GetHideItems()) && ok;
  ok = SaveNameList(element, u"showitems", GetShowItems()) && ok;
  std::u16string next_script = GetNextScript();
  bool generated = false;
  if (GetKind() != kItemPage && next_script.empty() && survey_) {
    // Readers that know the jump only from a next script get one naming the
    // target page. The page keeps its own jump: a script would override the
    // jumps of its options and reach only the first page of a repeated name.
    int index = GetNextIndex();
    CItemPage* target = index > 0 ? survey_->GetPage(index) : nullptr;
    if (target) next_script = Format(u"return GetPageNr( '%s');", target->GetName());
    generated = target != nullptr;
  }
  ok = SaveScript(element, u"thisQ", GetThisScript()) && ok;
  ok = SaveScript(element, u"nextQ", next_script, generated) && ok;
  ok = SaveScript(element, u"set", GetSetScript()) && ok;
  ok = SaveScript(element, u"print", GetPrintScript()) && ok;
  return ok;
}

bool CItemPage::XmlChildren(CXmlElement* element, bool save) {
  if (save) {
    for (const auto& child : children_) {
      if (!child->Xml(element, true)) return false;
    }
    return true;
  }
  for (int i = 0; i < element->GetChildCount(); ++i) {
    CXmlElement* child_element = element->GetChild(i);
    const std::u16string& name = child_element->GetName();
    int kind = ItemKindFromElementName(name);
    if (std::unique_ptr<CItem> child = NewCellItem(kind, this)) {
      if (!child->Xml(child_element, false)) return false;
      children_.push_back(std::move(child));
    } else if (kind == kItemVoice || kind == kItemTimer || kind == kItemFoto || kind == kItemVideo) {
      auto field = std::make_unique<CItemEdit>(this);
      field->ChangeKind(kind);
      if (field->Xml(child_element, false)) children_.push_back(std::move(field));
    } else if (kind == kItemImage) {
      if (const CNameValue* path = child_element->FindAttribute(u"path")) {
        auto image = std::make_unique<CItemImage>(this, path->GetValue());
        // Older files were read for the path alone (a hide flag they carry
        // never hid the picture); files marked "common" are read in full.
        if (child_element->FindAttribute(u"common")) image->Xml(child_element, false);
        children_.push_back(std::move(image));
      }
    } else if (name == u"query") {
      SetText(child_element->GetText());
    }
  }
  return true;
}

bool CItemPage::Xml(CXmlElement* element, bool save) {
  if (!save) {
    XmlCommon(element, false);
    XmlPage(element, false);
    bool ok = XmlChildren(element, false);
    CountKinds();
    return ok;
  }
  CXmlElement* own = element->AddChild(ItemElementName(GetKind()));
  if (!own) return false;
  bool ok = XmlCommon(own, true);
  ok = XmlPage(own, true) && ok;
  return ok && XmlChildren(own, true);
}

}  // namespace px
