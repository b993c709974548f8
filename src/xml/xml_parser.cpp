#include "xml/xml_parser.h"

#include <algorithm>
#include <climits>

#include "xml/xml_document.h"

namespace px {
namespace {

// The buffer is topped up when fewer characters than this are left.
constexpr size_t kLowWater = 100;

bool IsBlank(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

}  // namespace

bool XmlParser::ParseDocument(CXmlDocument& document) {
  const bool ok = ParseRoot(document);
  CountLines();
  return ok;
}

bool XmlParser::ParseRoot(CXmlDocument& document) {
  Refill();
  // The root comes first: a declaration, comment or doctype in front of it fails.
  if (Peek(0) != u'<' || Peek(1) == u'!') {
    stop_ = true;
    return false;
  }
  std::u16string name = Token(0);
  if (stop_) return false;
  ParseElementRest(document.CreateRoot(std::move(name)));
  return !stop_;
}

// Walks the element's content without recursion: `current` descends into each
// child as its name is read and climbs back when the child ends, so nesting depth
// costs no stack.
void XmlParser::ParseElementRest(CXmlElement* element) {
  CXmlElement* current = element;
  while (!stop_) {
    std::u16string name = Token(0);
    if (!name.empty()) {
      ParseAttribute(current, std::move(name));
      continue;
    }
    char16_t c = Peek(0);
    if (c == u'/') {
      if (Peek(1) != u'>') continue;
      // "/>": the element is complete; its ">" stays for the parent's loop.
      if (current == element) return;
      current = Completed(current);
      continue;
    }
    if (c != u'>') continue;
    if (Peek(1) != u'<') ParseText(current);
    if (Peek(0) != u'<') continue;
    if (Peek(1) == u'/') {
      // A closing tag ends the current element, whatever name it carries.
      Token(1);
      if (current == element) return;
      current = Completed(current);
      continue;
    }
    if (Peek(0) == u'!') {
      ParseMarkedSection(current);
      continue;
    }
    std::u16string child_name = Token(0);
    if (stop_) return;
    CXmlElement* child = current->AddChild(std::move(child_name));
    if (child == nullptr) {
      stop_ = true;  // a child after text content
      return;
    }
    current = child;
  }
}

CXmlElement* XmlParser::Completed(CXmlElement* child) {
  CXmlElement* parent = child->GetParent();
  if (sink_ && (parent == streamed_ || (!streamed_ && sink_->Streams(*parent)))) {
    streamed_ = parent;
    streamed_dropped_ = true;
    sink_->Take(*child);
    parent->children_.pop_back();  // the child is the last one: its siblings after it are still to come
    CXmlElement::Destroy(child);
  }
  return parent;
}

bool XmlParser::SetText(CXmlElement* element, std::u16string&& text) {
  if (element == streamed_ && streamed_dropped_) return false;  // as for an element with children
  return element->TakeText(std::move(text));
}

void XmlParser::ParseAttribute(CXmlElement* element, std::u16string name) {
  if (Peek(0) != u'=') {
    stop_ = true;
    return;
  }
  std::u16string value = Token(0);
  if (stop_ || !element->TakeAttribute(std::move(name), std::move(value))) stop_ = true;
}

void XmlParser::ParseText(CXmlElement* element) {
  std::optional<std::u16string> text = Until(u"<");
  if (stop_ || !text || text->empty() || !SetText(element, std::move(*text))) stop_ = true;
}

// Only "<![CDATA[ text ]]>" is known; comments and every other "<!" fail.
void XmlParser::ParseMarkedSection(CXmlElement* element) {
  if (Token(0) != u"![CDATA[") {
    stop_ = true;
    return;
  }
  std::optional<std::u16string> body = Until(u"]]>");
  if (stop_ || !body || body->empty()) {
    stop_ = true;
    return;
  }
  SetText(element, std::move(*body));  // after child elements the text is dropped
}

char16_t XmlParser::Peek(size_t skip) {
  if (stop_) return 0;
  Consume(skip);
  while (Has(1) && IsBlank(At(0))) {
    Consume(1);
    if (!Has(kLowWater)) Refill();
  }
  if (!Has(1)) {
    stop_ = true;
    return 0;
  }
  return At(0);
}

std::u16string XmlParser::Token(size_t skip) {
  if (stop_) return {};
  if (!Has(skip + kLowWater)) Refill();
  Consume(skip);
  size_t length = 0;
  for (;;) {
    if (!Has(length + 1)) {
      stop_ = true;  // the input ends inside a tag
      return {};
    }
    char16_t c = At(length);
    if (length == 0 && (IsBlank(c) || c == u'=')) {
      Consume(1);
      continue;
    }
    if (IsBlank(c) || c == u'/' || c == u'>' || c == u'=') {
      std::u16string token = buffer_.substr(front_, length);
      Consume(IsBlank(c) ? length + 1 : length);
      return token;
    }
    if (c == u'<') {
      stop_ = true;
      return {};
    }
    if (length == 0 && c == u'"') {
      Consume(1);
      std::optional<std::u16string> quoted = Until(u"\"");
      if (quoted) {
        // Two quotes in a row are an empty value, not the start of a longer one.
        Consume(1);
        return *quoted;
      }
      continue;  // no closing quote buffered: the value is read bare
    }
    ++length;
  }
}

std::optional<std::u16string> XmlParser::Until(std::u16string_view delimiter) {
  if (stop_) return std::nullopt;
  Refill();
  // Searched chunk by chunk, so only the input up to the delimiter is decoded.
  size_t searched = 0;  // characters after front_ where no match can start
  for (;;) {
    const size_t found = buffer_.find(delimiter, front_ + searched);
    if (found != std::u16string::npos) {
      std::u16string text = buffer_.substr(front_, found - front_);
      Consume(text.size() + delimiter.size() - 1);
      return text;
    }
    if (pending_ == 0) return std::nullopt;
    searched = Remaining() >= delimiter.size() ? Remaining() - (delimiter.size() - 1) : 0;
    Decode();
  }
}

bool XmlParser::Has(size_t count) {
  while (Remaining() < count && pending_ > 0) Decode();
  return Remaining() >= count;
}

void XmlParser::Consume(size_t count) {
  Has(count);
  front_ += std::min(count, Remaining());
}

// Line ends are counted in bulk, when consumed input is dropped and at the
// end, rather than on every character consumed.
void XmlParser::CountLines() {
  const auto begin = buffer_.begin();
  const auto ends = std::count(begin + static_cast<std::ptrdiff_t>(counted_),
                               begin + static_cast<std::ptrdiff_t>(front_), u'\n');
  // Capped, so a file of billions of blank lines cannot overflow the count.
  line_ = static_cast<int>(std::min<long long>(INT_MAX, line_ + static_cast<long long>(ends)));
  counted_ = front_;
}

void XmlParser::Decode() {
  // Drop consumed input now and then so the buffer holds little more than what is being read.
  if (front_ > 4096 && front_ > buffer_.size() / 2) {
    CountLines();
    buffer_.erase(0, front_);
    front_ = 0;
    counted_ = 0;
  }
  --pending_;
  if (source_.Dry()) {
    pending_ = 0;  // later chunks would bring nothing
    return;
  }
  source_.Refill(buffer_);
}

}  // namespace px
