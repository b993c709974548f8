#include "xml/xml_writer.h"

#include <string>
#include <utility>
#include <vector>

#include "xml/xml_element.h"

namespace px {

// Iterative so that the depth of the tree costs no stack: `open` holds the
// elements whose children are being written, with the index of the next child.
bool XmlWriter::WriteTree(const CXmlElement& root, size_t depth) {
  std::vector<std::pair<const CXmlElement*, int>> open;
  const CXmlElement* element = &root;
  for (;;) {
    std::u16string line = StartTag(*element, depth + open.size());
    if (element->GetChildCount() > 0) {
      line += u">\n";  // as OpenElement writes it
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
      const size_t parent_depth = depth + open.size() - 1;
      open.pop_back();
      if (!CloseElement(*parent, parent_depth)) return false;
    }
  }
}

bool XmlWriter::OpenElement(const CXmlElement& element, size_t depth) {
  return WriteLine(StartTag(element, depth) + u">\n");
}

bool XmlWriter::CloseElement(const CXmlElement& element, size_t depth) {
  std::u16string end(depth, u' ');
  end += u"</" + element.GetName() + u">\n";
  return WriteLine(end);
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
  bytes_.clear();
  auto put = [this](char16_t unit) {
    bytes_.push_back(static_cast<char>(unit & 0xFF));
    bytes_.push_back(static_cast<char>(unit >> 8));
  };
  if (written_ == 0) put(u'\uFEFF');
  for (char16_t unit : line) put(unit);
  stream_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  ++written_;
  return static_cast<bool>(stream_);
}

}  // namespace px
