// Helpers for the project-file tests of items: parsing an element from text
// and describing a saved element in one line.
#ifndef PXVIEW_TESTS_ITEMS_XML_HELPERS_H_
#define PXVIEW_TESTS_ITEMS_XML_HELPERS_H_

#include <sstream>
#include <string>

#include "platform/text.h"
#include "xml/xml_document.h"
#include "xml/xml_element.h"

namespace px {

// The tree in one line: name(attr=value,...)'text'[children...].
inline std::string Describe(const CXmlElement* element) {
  if (!element) return "null";
  std::string out = Utf16ToUtf8(element->GetName());
  if (element->GetAttributeCount() > 0) {
    out += "(";
    for (int i = 0; i < element->GetAttributeCount(); ++i) {
      const CNameValue* a = element->GetAttribute(i);
      out += (i ? "," : "") + Utf16ToUtf8(a->GetName()) + "=" + Utf16ToUtf8(a->GetValue());
    }
    out += ")";
  }
  if (!element->GetText().empty()) out += "'" + Utf16ToUtf8(element->GetText()) + "'";
  if (element->GetChildCount() > 0) {
    out += "[";
    for (int i = 0; i < element->GetChildCount(); ++i) out += (i ? " " : "") + Describe(element->GetChild(i));
    out += "]";
  }
  return out;
}

// Parses `text` (ASCII) as an XML document; the root is null when it does not load.
inline CXmlElement* ParseXml(CXmlDocument& document, const std::string& text) {
  std::istringstream in(text);
  return document.Load(in) ? document.GetRoot() : nullptr;
}

}  // namespace px

#endif  // PXVIEW_TESTS_ITEMS_XML_HELPERS_H_
