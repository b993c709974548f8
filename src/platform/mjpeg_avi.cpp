/*
 * Builds the whole video in memory as nested RIFF chunks. MjpegAvi fills the headers first, then
 * walks the frames once, growing the picture data and its index side by side, and finally wraps
 * both with the headers. Chunk and List supply the sizes, so inner parts must be complete before
 * they are wrapped.
 */
#include "platform/mjpeg_avi.h"

#include <algorithm>
#include <cstdint>

namespace px {
namespace {

// Lowest byte first, as RIFF stores numbers: 40 becomes 28 00 00 00 in hex.
void Put32(std::string* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void Put16(std::string* out, uint32_t value) {
  for (int i = 0; i < 2; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A chunk: its id, its size, its data padded to an even length.
std::string Chunk(const char* id, const std::string& data) {
  std::string out(id, 4);
  // The size leaves out the padding byte: 5 bytes of data record 5 but take 14 with id, size and
  // padding.
  Put32(&out, static_cast<uint32_t>(data.size()));
  out += data;
  if (data.size() % 2 != 0) out.push_back('\0');
  return out;
}

std::string List(const char* type, const std::string& content) {
  return Chunk("LIST", std::string(type, 4) + content);
}

}  // namespace

std::string MjpegAvi(const std::vector<std::string>& frames, int width, int height, int frames_per_second) {
  const uint32_t count = static_cast<uint32_t>(frames.size());
  // A rate of zero or less counts as 1, which also keeps the division below valid.
  const uint32_t fps = frames_per_second > 0 ? static_cast<uint32_t>(frames_per_second) : 1;
  uint32_t largest = 0;
  for (const std::string& f : frames) largest = std::max<uint32_t>(largest, static_cast<uint32_t>(f.size()));
  const uint32_t w = static_cast<uint32_t>(width);
  const uint32_t h = static_cast<uint32_t>(height);

  std::string main_header;
  // Starts with the microseconds per frame, 40000 at 25 frames per second.
  for (uint32_t v : {1000000 / fps, largest * fps, 0u, 0x10u /* has an index */, count, 0u, 1u, largest, w, h, 0u,
                     0u, 0u, 0u}) {
    Put32(&main_header, v);
  }
  std::string stream_header = "vidsMJPG";
  for (uint32_t v : {0u, 0u, 0u, 1u, fps, 0u, count, largest, 0xFFFFFFFFu, 0u}) Put32(&stream_header, v);
  for (uint32_t v : {0u, 0u, w, h}) Put16(&stream_header, v);
  std::string format;
  // The length of this format block itself, counting these four bytes.
  Put32(&format, 40);
  Put32(&format, w);
  Put32(&format, h);
  Put16(&format, 1);   // planes
  Put16(&format, 24);  // bits per pixel
  format += "MJPG";
  for (uint32_t v : {w * h * 3, 0u, 0u, 0u, 0u}) Put32(&format, v);

  std::string movie;
  std::string index;
  for (const std::string& frame : frames) {
    index += "00dc";
    Put32(&index, 0x10);  // a key frame
    // Taken before the frame is appended, so it points at the frame's own chunk: 4 for the first,
    // 18 for the second after a 5-byte frame.
    Put32(&index, static_cast<uint32_t>(4 + movie.size()));  // from the "movi" type
    Put32(&index, static_cast<uint32_t>(frame.size()));
    movie += Chunk("00dc", frame);
  }
  const std::string body = "AVI " + List("hdrl", Chunk("avih", main_header) +
                                                      List("strl", Chunk("strh", stream_header) + Chunk("strf", format))) +
                           List("movi", movie) + Chunk("idx1", index);
  return Chunk("RIFF", body);
}

}  // namespace px
