// The project-file form of checkboxes and options.
#include <memory>

#include "items/item_choice.h"
#include "platform/strings.h"
#include "xml/xml_element.h"

namespace px {

bool CItemChoice::XmlChoice(CXmlElement* element, bool save) {
  if (!save) {
    XmlCommon(element, false);
    if (const CXmlElement* text = element->FindChild(u"text")) SetText(text->GetText());
    if (const CNameValue* min = element->FindAttribute(u"min")) minimum_ = ParseInt(min->GetValue());
    if (const CNameValue* max = element->FindAttribute(u"max")) maximum_ = ParseInt(max->GetValue());
    if (CXmlElement* edit = element->FindChild(u"edit")) {
      edit_ = std::make_unique<CItemEdit>(this);
      edit_->Xml(edit, false);  // the field's own result does not decide the choice's
    }
    return true;
  }
  bool ok = XmlCommon(element, true);
  if (!GetText().empty()) {
    CXmlElement* text = element->AddChild(u"text");
    ok = text && text->SetText(GetText()) && ok;
  }
  if (minimum_ >= 0) ok = element->AddAttribute(u"min", minimum_) && ok;
  if (maximum_ != 0) ok = element->AddAttribute(u"max", maximum_) && ok;
  if (edit_) ok = edit_->Xml(element, true) && ok;
  return ok;
}

bool CItemCheckbox::Xml(CXmlElement* element, bool save) {
  if (!save) {
    bool ok = XmlChoice(element, false);
    const CNameValue* remove = element->FindAttribute(u"removesel");
    SetRemoveSelection(remove && !remove->GetValue().empty() && remove->GetValue()[0] == u'1');
    return ok;
  }
  CXmlElement* own = element->AddChild(u"checkbox");
  if (!own) return false;
  bool ok = XmlChoice(own, true);
  if (GetRemoveSelection()) ok = own->AddAttribute(u"removesel", 1) && ok;
  return ok;
}

bool CItemOption::Xml(CXmlElement* element, bool save) {
  if (!save) return XmlChoice(element, false);
  CXmlElement* own = element->AddChild(u"option");
  return own && XmlChoice(own, true);
}

}  // namespace px
