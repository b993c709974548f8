// The streaming XML parser behind CXmlDocument's loads.
//
// The input passes through a buffer that is topped up one chunk at a time at
// three points only: before a token when fewer than 100 characters are left,
// while blanks are skipped, and once before each search for a closing delimiter
// (of a text, a CDATA body or a quoted value). A construct is recognised only if
// its delimiter is buffered by then; that is the parser's lookahead limit.
//
// Those top-ups fix what counts as buffered; the chunks themselves are read
// and decoded only when the parse reaches into them. So the searches, which
// top up far more often than input is consumed, see what they always saw,
// while the memory held stays near the construct being read.
#ifndef PXVIEW_XML_XML_PARSER_H_
#define PXVIEW_XML_XML_PARSER_H_

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "xml/xml_source.h"

namespace px {

class CXmlDocument;
class CXmlElement;
class XmlChildSink;

class XmlParser {
 public:
  // `text` is input already decoded ahead of the source. With a `sink`, the
  // children of the element it streams go to it as each is complete and are
  // then dropped from the tree; what is accepted stays the same.
  XmlParser(XmlSource& source, std::u16string text, XmlChildSink* sink = nullptr)
      : source_(source), buffer_(std::move(text)), sink_(sink) {}

  // Reads the root element and everything below it into `document`. True when
  // no format error stopped the parse; input after the root's end is not read.
  bool ParseDocument(CXmlDocument& document);

  // The line (from 1) of the input the parse had reached: after a failure,
  // where it stopped.
  int line() const { return line_; }

 private:
  bool ParseRoot(CXmlDocument& document);
  void ParseElementRest(CXmlElement* element);
  // `child` has ended: hands it to the sink when its parent is streamed. Returns the parent.
  CXmlElement* Completed(CXmlElement* child);
  // SetText, refused too for a streamed element whose children were dropped.
  bool SetText(CXmlElement* element, std::u16string&& text);
  void ParseAttribute(CXmlElement* element, std::u16string name);
  void ParseText(CXmlElement* element);
  void ParseMarkedSection(CXmlElement* element);

  // The scanning primitives. Each returns at once (0, empty, nothing) when the
  // parse is stopped.
  // Consumes `skip` characters and the blanks after them; returns the next
  // character without consuming it, or 0 (and stops) when the buffer is dry.
  char16_t Peek(size_t skip);
  // Consumes `skip` characters and reads one name or value: a run of characters
  // up to a blank, "/", ">" or "=", or a quoted text. Stops at "<" and when the
  // buffer runs out before a delimiter.
  std::u16string Token(size_t skip);
  // The text up to `delimiter`, consumed with the delimiter but its last
  // character; nothing when the delimiter is not buffered.
  std::optional<std::u16string> Until(std::u16string_view delimiter);

  // Counts one more chunk as buffered.
  void Refill() { ++pending_; }
  // Reads and decodes the next chunk counted as buffered.
  void Decode();
  // Whether `count` characters are buffered after the front, decoding chunks
  // counted as buffered as far as needed.
  bool Has(size_t count);
  // The decoded characters after the front.
  size_t Remaining() const { return buffer_.size() - front_; }
  // Valid only for an offset Has() vouched for.
  char16_t At(size_t offset) const { return buffer_[front_ + offset]; }
  // Consumes up to `count` buffered characters.
  void Consume(size_t count);
  // Brings line_ up to the consumed input.
  void CountLines();

  XmlSource& source_;
  std::u16string buffer_;
  size_t front_ = 0;    // start of the unconsumed input in buffer_
  size_t pending_ = 0;  // chunks counted as buffered but not yet decoded
  bool stop_ = false;
  int line_ = 1;
  size_t counted_ = 0;  // line_ counts the line ends in buffer_ before this
  XmlChildSink* sink_;
  CXmlElement* streamed_ = nullptr;  // the element whose children go to the sink
  bool streamed_dropped_ = false;    // it had a child, so it can take no text
};

}  // namespace px

#endif  // PXVIEW_XML_XML_PARSER_H_
