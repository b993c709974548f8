#include "xml/xml_writer.h"

#include <string>
#include <utility>
#include <vector>

#include "xml/xml_element.h"

namespace px {

// Iterative so that the depth of the tree costs no stack: `open` holds the
// elements whose children are being written, with the index of the next child.
bool XmlWriter::WriteTree(const CXmlElement& root) {
  std::vector<std::pair<const CXmlElement*, int>> open;
  const CXmlElement* element = &root;
  for (;;) {
    std::u16string line = StartTag(*element, open.size());
    if (element->GetChildCount() > 0) {
      line += u">\n";
      open.emplace_back(element, 0);
    } else if (!element->GetText().empty()) {
      line += u"><![CDATA[ " + element->GetText() + u" ]]></" + element->GetName() + u">\n";
    } else {
      line += u"/>\n";
    }
    if (!WriteLine(line)) return false;
    // Find the next element to write, closing every parent whose children are done.
    for (;;) {
      if (open.empty()) return true;
      auto& [parent, next] = open.back();
      if (next < parent->GetChildCount()) {
        element = parent->GetChild(next++);
        break;
      }
      std::u16string end(open.size() - 1, u' ');
      end += u"</" + parent->GetName() + u">\n";
      open.pop_back();
      if (!WriteLine(end)) return false;
    }
  }
}

std::u16string XmlWriter::StartTag(const CXmlElement& element, size_t depth) {
  std::u16string line(depth, u' ');
  line += u"<" + element.GetName();
  for (int i = 0; i < element.GetAttributeCount(); ++i) {
    const CNameValue* attribute = element.GetAttribute(i);
    line += u" " + attribute->GetName() + u"=\"" + attribute->GetValue() + u"\"";
  }
  return line;
}

bool XmlWriter::WriteLine(std::u16string_view line) {
  std::string bytes;
  bytes.reserve(2 * line.size() + 2);
  auto put = [&bytes](char16_t unit) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  };
  if (written_ == 0) put(u'\uFEFF');
  for (char16_t unit : line) put(unit);
  stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ++written_;
  return static_cast<bool>(stream_);
}

}  // namespace px
