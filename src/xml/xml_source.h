// The byte stream under the XML parser, decoded chunk by chunk into UTF-16.
#ifndef PXVIEW_XML_XML_SOURCE_H_
#define PXVIEW_XML_XML_SOURCE_H_

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace px {

// Chunk sizes in bytes. A file read as UTF-16LE gives 1024 characters a chunk,
// a stream given to Load 512; ANSI gives 1024 characters either way. They fix
// how far the parser can look ahead.
inline constexpr size_t kFileChunkBytesWide = 2048;
inline constexpr size_t kStreamChunkBytesWide = 1024;
inline constexpr size_t kChunkBytesAnsi = 1024;

// How the first bytes of an input are to be read.
struct XmlEncoding {
  bool wide = false;           // UTF-16LE, else the ANSI code page
  size_t skip_bytes = 0;       // leading bytes that are no text (the byte-order mark)
};

// A file is UTF-16LE when its second byte is 0 or it starts with FF FE.
XmlEncoding DetectFileEncoding(std::string_view first_bytes);
// A stream is UTF-16LE when its second byte is 0 or its first byte is FF; a
// leading FF is taken for a byte-order mark of two bytes.
XmlEncoding DetectStreamEncoding(std::string_view first_bytes);

// Decodes bytes as UTF-16LE (an odd last byte is dropped) or by the code page.
std::u16string DecodeXmlBytes(std::string_view bytes, bool wide);

class XmlSource {
 public:
  // Reads `stream` from its current position; not owned.
  XmlSource(std::istream& stream, bool wide, size_t chunk_bytes)
      : stream_(stream), wide_(wide), chunk_bytes_(chunk_bytes) {}

  // Appends the next chunk to `buffer`; appends nothing once the stream is dry.
  // A character of a multi-byte code page cut by the chunk's end comes whole
  // with the next chunk.
  void Refill(std::u16string& buffer);
  // Whether Refill can append nothing more.
  bool Dry() const { return !stream_.good() && unfinished_.empty(); }

 private:
  std::istream& stream_;
  bool wide_;
  size_t chunk_bytes_;
  std::string unfinished_;  // the start of a character the last chunk cut off
  std::string bytes_;       // the chunk being decoded
};

}  // namespace px

#endif  // PXVIEW_XML_XML_SOURCE_H_
