#include "xml/xml_source.h"

#include "platform/text.h"

namespace px {
namespace {

unsigned Byte(std::string_view bytes, size_t index) { return static_cast<unsigned char>(bytes[index]); }

}  // namespace

XmlEncoding DetectFileEncoding(std::string_view first_bytes) {
  bool second_is_zero = first_bytes.size() >= 2 && Byte(first_bytes, 1) == 0;
  bool has_mark = first_bytes.size() >= 2 && Byte(first_bytes, 0) == 0xFF && Byte(first_bytes, 1) == 0xFE;
  return {second_is_zero || has_mark, has_mark ? size_t{2} : size_t{0}};
}

XmlEncoding DetectStreamEncoding(std::string_view first_bytes) {
  bool second_is_zero = first_bytes.size() >= 2 && Byte(first_bytes, 1) == 0;
  bool has_mark = !first_bytes.empty() && Byte(first_bytes, 0) == 0xFF;
  return {second_is_zero || has_mark, has_mark ? size_t{2} : size_t{0}};
}

namespace {

// Appends UTF-16LE bytes to `text`; an odd last byte is dropped.
void AppendWide(std::string_view bytes, std::u16string* text) {
  const size_t start = text->size();
  text->resize(start + bytes.size() / 2);
  for (size_t i = start; i < text->size(); ++i) {
    const size_t at = 2 * (i - start);
    (*text)[i] = static_cast<char16_t>(Byte(bytes, at) | (Byte(bytes, at + 1) << 8));
  }
}

}  // namespace

std::u16string DecodeXmlBytes(std::string_view bytes, bool wide) {
  if (!wide) return AnsiToUtf16(bytes);
  std::u16string text;
  AppendWide(bytes, &text);
  return text;
}

void XmlSource::Refill(std::u16string& buffer) {
  // bytes_ keeps its capacity: a chunk costs no allocation.
  bytes_.assign(unfinished_);
  unfinished_.clear();
  const size_t carried = bytes_.size();
  bytes_.resize(carried + chunk_bytes_);
  stream_.read(bytes_.data() + carried, static_cast<std::streamsize>(chunk_bytes_));
  const size_t got = static_cast<size_t>(stream_.gcount());
  bytes_.resize(carried + got);
  if (wide_) {
    AppendWide(bytes_, &buffer);
    return;
  }
  if (got < chunk_bytes_) {
    // The last piece: an incomplete character at its end is damage, replaced.
    buffer += AnsiToUtf16(bytes_);
    return;
  }
  // A multi-byte code page's character may straddle two chunks.
  size_t unfinished = 0;
  buffer += AnsiToUtf16(bytes_, &unfinished);
  unfinished_.assign(bytes_, bytes_.size() - unfinished, unfinished);
}

}  // namespace px
