// The project-file form of input, voice, stopwatch, photo and video fields.
#include "items/item_edit.h"
#include "platform/strings.h"
#include "xml/xml_element.h"

namespace px {
namespace {

int IntAttribute(const CXmlElement& element, const char16_t* name, int absent) {
  const CNameValue* attribute = element.FindAttribute(name);
  return attribute ? ParseInt(attribute->GetValue()) : absent;
}

}  // namespace

bool CItemEdit::Xml(CXmlElement* element, bool save) {
  if (!save) {
    XmlCommon(element, false);
    SetNumeric(element->FindAttribute(u"num") != nullptr);
    if (IsNumeric()) {
      minimum_ = IntAttribute(*element, u"min", minimum_);
      maximum_ = IntAttribute(*element, u"max", maximum_);
    }
    max_chars_ = IntAttribute(*element, u"maxchar", max_chars_);
    SetDuty(element->FindAttribute(u"duty") != nullptr);
    if (element->FindAttribute(u"ax")) SetArea(IntAttribute(*element, u"ax", 0), IntAttribute(*element, u"ay", 0));
    return true;
  }
  CXmlElement* own = element->AddChild(ItemElementName(GetKind()));
  if (!own) return false;
  bool ok = XmlCommon(own, true);
  if (IsNumeric()) {
    ok = own->AddAttribute(u"num", 1) && ok;
    if (minimum_ != 0) ok = own->AddAttribute(u"min", minimum_) && ok;
    if (maximum_ != 0) ok = own->AddAttribute(u"max", maximum_) && ok;
  }
  if (max_chars_ != 0) ok = own->AddAttribute(u"maxchar", max_chars_) && ok;
  if (GetDuty()) ok = own->AddAttribute(u"duty", 1) && ok;
  if (IsMultiLine()) {
    ok = own->AddAttribute(u"ax", columns_) && ok;
    ok = own->AddAttribute(u"ay", rows_) && ok;
  }
  return ok;
}

}  // namespace px
