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
    StartTag(*element, depth + open.size());
    if (element->GetChildCount() > 0) {
      Put(u">\n");  // as OpenElement writes it
      open.emplace_back(element, 0);
    } else if (!element->GetText().empty()) {
      Put(u"><![CDATA[ ");
      Put(element->GetText());
      Put(u" ]]></");
      Put(element->GetName());
      Put(u">\n");
    } else {
      Put(u"/>\n");
    }
    if (bytes_.size() >= kFlushBytes && !Flush()) return false;
    // Find the next element to write, closing every parent whose children are done.
    for (;;) {
      if (open.empty()) return Flush();
      auto& [parent, next] = open.back();
      if (next < parent->GetChildCount()) {
        element = parent->GetChild(next++);
        break;
      }
      const size_t parent_depth = depth + open.size() - 1;
      open.pop_back();
      CloseTag(*parent, parent_depth);
    }
  }
}

bool XmlWriter::OpenElement(const CXmlElement& element, size_t depth) {
  StartTag(element, depth);
  Put(u">\n");
  return Flush();
}

bool XmlWriter::CloseElement(const CXmlElement& element, size_t depth) {
  CloseTag(element, depth);
  return Flush();
}

void XmlWriter::StartTag(const CXmlElement& element, size_t depth) {
  Indent(depth);
  Put(u"<");
  Put(element.GetName());
  for (int i = 0; i < element.GetAttributeCount(); ++i) {
    const CNameValue* attribute = element.GetAttribute(i);
    Put(u" ");
    Put(attribute->GetName());
    Put(u"=\"");
    Put(attribute->GetValue());
    Put(u"\"");
  }
}

void XmlWriter::CloseTag(const CXmlElement& element, size_t depth) {
  Indent(depth);
  Put(u"</");
  Put(element.GetName());
  Put(u">\n");
}

// Every line starts here, so the first one is preceded by the byte-order mark.
void XmlWriter::Indent(size_t depth) {
  if (!started_) {
    started_ = true;
    Put(u"\uFEFF");
  }
  bytes_.append(2 * depth, '\0');
  // A blank is 20 00: every other byte from the end of what was there.
  for (size_t at = bytes_.size() - 2 * depth; at < bytes_.size(); at += 2) bytes_[at] = ' ';
}

void XmlWriter::Put(std::u16string_view text) {
  size_t at = bytes_.size();
  bytes_.resize(at + 2 * text.size());
  for (char16_t unit : text) {
    bytes_[at++] = static_cast<char>(unit & 0xFF);
    bytes_[at++] = static_cast<char>(unit >> 8);
  }
}

bool XmlWriter::Flush() {
  // Once a write has failed nothing more is written.
  if (stream_ && !bytes_.empty()) stream_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  bytes_.clear();
  return static_cast<bool>(stream_);
}

}  // namespace px
