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

std::u16string DecodeXmlBytes(std::string_view bytes, bool wide) {
  if (!wide) return AnsiToUtf16(bytes);
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(Byte(bytes, 2 * i) | (Byte(bytes, 2 * i + 1) << 8));
  }
  return text;
}

void XmlSource::Refill(std::u16string& buffer) {
  std::string bytes = std::move(unfinished_);
  unfinished_.clear();
  const size_t carried = bytes.size();
  bytes.resize(carried + chunk_bytes_);
  stream_.read(bytes.data() + carried, static_cast<std::streamsize>(chunk_bytes_));
  const size_t got = static_cast<size_t>(stream_.gcount());
  bytes.resize(carried + got);
  if (wide_ || got < chunk_bytes_) {
    // The last piece: an incomplete character at its end is damage, replaced.
    buffer += DecodeXmlBytes(bytes, wide_);
    return;
  }
  // A multi-byte code page's character may straddle two chunks.
  size_t unfinished = 0;
  buffer += AnsiToUtf16(bytes, &unfinished);
  unfinished_ = bytes.substr(bytes.size() - unfinished);
}

}  // namespace px
