// Writes an element tree in the form the XML parser reads back.
#ifndef PXVIEW_XML_XML_WRITER_H_
#define PXVIEW_XML_XML_WRITER_H_

#include <ostream>
#include <string>
#include <string_view>

namespace px {

class CXmlElement;

class XmlWriter {
 public:
  // Writes to `stream` (not owned), which must outlive the writer.
  explicit XmlWriter(std::ostream& stream) : stream_(stream) {}

  // Writes `root` and its subtree: one element or closing tag per line, one
  // blank of indentation per level. The first line written is preceded by the
  // byte-order mark. False as soon as a write fails; later lines are not written.
  bool WriteTree(const CXmlElement& root) { return WriteTree(root, 0); }

  // A tree written in pieces, as WriteTree would write it whole: the start
  // line of an element whose children are then written one by one at
  // `depth` + 1 (with WriteTree), and its closing line. For an element
  // without children WriteTree alone is the right form.
  bool OpenElement(const CXmlElement& element, size_t depth);
  bool WriteTree(const CXmlElement& element, size_t depth);
  bool CloseElement(const CXmlElement& element, size_t depth);

 private:
  // The line of an element up to and including its attributes.
  void StartTag(const CXmlElement& element, size_t depth);
  void CloseTag(const CXmlElement& element, size_t depth);
  // Append to the bytes not yet written: `text` as UTF-16LE; the blanks
  // that start a line (the first one after the byte-order mark).
  void Put(std::u16string_view text);
  void Indent(size_t depth);
  // Writes out what was put; false when the stream has failed. Done at the
  // end of each call and, within a large tree, every kFlushBytes.
  bool Flush();

  static constexpr size_t kFlushBytes = 64 * 1024;
  std::ostream& stream_;
  bool started_ = false;  // the byte-order mark is put
  std::string bytes_;     // put but not yet written, kept for its capacity
};

}  // namespace px

#endif  // PXVIEW_XML_XML_WRITER_H_
