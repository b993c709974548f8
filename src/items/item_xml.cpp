// The project-file form shared by every item: kind names, the common part,
// and the elements of text lines and pictures.
#include "items/item.h"
#include "items/item_page.h"
#include "platform/strings.h"
#include "items/survey_pages.h"
#include "xml/xml_element.h"

namespace px {
namespace {

// Element names by kind; kind 8 has none.
constexpr const char16_t* kElementNames[kItemKindCount] = {
    u"",     u"page",  u"question", u"table", u"text", u"checkbox", u"option",
    u"edit", u"",      u"voice",    u"timer", u"img",  u"foto",     u"video",
};

}  // namespace

std::u16string ItemElementName(int kind) {
  return kind >= 0 && kind < kItemKindCount ? kElementNames[kind] : u"";
}

int ItemKindFromElementName(const std::u16string& name) {
  if (name.empty()) return 0;
  for (int kind = 1; kind < kItemKindCount; ++kind) {
    if (name == kElementNames[kind]) return kind;
  }
  return 0;
}

bool CItem::Xml(CXmlElement* element, bool save) {
  if (save) return false;  // no element name: never part of a saved survey
  return XmlCommon(element, false);
}

bool CItem::XmlCommon(CXmlElement* element, bool save) {
  if (!save) {
    if (const CNameValue* id = element->FindAttribute(u"id")) id_ = id->GetValue();
    if (const CNameValue* name = element->FindAttribute(u"name")) SetName(name->GetValue());
    if (const CNameValue* next = element->FindAttribute(u"nextQ")) SetNextPageName(next->GetValue());
    // The stored target itself: a name may belong to several pages or none.
    if (const CNameValue* number = element->FindAttribute(u"nextnr")) next_page_index_ = ParseInt(number->GetValue());
    if (const CNameValue* condition = element->FindAttribute(u"condition")) SetCondition(condition->GetValue());
    SetHidden(element->FindAttribute(u"hide") != nullptr);
    if (const CNameValue* saved = element->FindAttribute(u"saved")) SetSaved(saved->GetValue() == u"1");
    if (const CNameValue* size = element->FindAttribute(u"fontsize")) SetFontSize(ParseInt(size->GetValue()));
    return true;
  }
  bool ok = true;
  if (!id_.empty()) ok = element->AddAttribute(u"id", id_) && ok;
  if (!GetName().empty()) ok = element->AddAttribute(u"name", GetName()) && ok;
  if (next_page_index_ > 0) {
    CItemPage* page = GetPageAncestor();
    CItemPage* target = page && page->GetSurvey() ? page->GetSurvey()->GetPage(GetNextIndex()) : nullptr;
    if (target) ok = element->AddAttribute(u"nextQ", target->GetName()) && ok;
    ok = element->AddAttribute(u"nextnr", next_page_index_) && ok;
  }
  if (!GetCondition().empty()) ok = element->AddAttribute(u"condition", GetCondition()) && ok;
  if (IsHidden()) ok = element->AddAttribute(u"hide", 1) && ok;
  if (IsSaved() != SavedByDefault(kind_)) ok = element->AddAttribute(u"saved", IsSaved() ? 1 : 0) && ok;
  if (GetFontSize() != DefaultFontSize(kind_)) ok = element->AddAttribute(u"fontsize", GetFontSize()) && ok;
  return ok;
}

bool CItemText::Xml(CXmlElement* element, bool save) {
  if (!save) {
    XmlCommon(element, false);
    SetText(element->GetText());
    return true;
  }
  CXmlElement* own = element->AddChild(u"text");
  if (!own) return false;
  bool ok = XmlCommon(own, true);
  return own->SetText(GetText()) && ok;  // the text replaces a condition written above
}

bool CItemImage::Xml(CXmlElement* element, bool save) {
  if (!save) {
    XmlCommon(element, false);
    const CNameValue* path = element->FindAttribute(u"path");
    if (!path) return false;
    SetText(path->GetValue());
    return true;
  }
  CXmlElement* own = element->AddChild(u"img");
  if (!own) return false;
  bool ok = XmlCommon(own, true);
  ok = own->AddAttribute(u"common", 1) && ok;  // read the common part back (see CItemPage::XmlChildren)
  return own->AddAttribute(u"path", GetText()) && ok;
}

}  // namespace px
