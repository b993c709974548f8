#include "platform/wav_file.h"

#include <algorithm>

namespace px {
namespace {

constexpr uint32_t kSampleRate = 8000;

void PutLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetLe(std::string_view bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::string SilentWav(int64_t milliseconds) {
  const uint32_t samples = static_cast<uint32_t>(milliseconds > 0 ? milliseconds * kSampleRate / 1000 : 0);
  std::string out = "RIFF";
  PutLe(&out, 36 + samples, 4);
  out += "WAVEfmt ";
  PutLe(&out, 16, 4);           // size of the format chunk
  PutLe(&out, 1, 2);            // PCM
  PutLe(&out, 1, 2);            // mono
  PutLe(&out, kSampleRate, 4);  // samples per second
  PutLe(&out, kSampleRate, 4);  // bytes per second
  PutLe(&out, 1, 2);            // bytes per sample frame
  PutLe(&out, 8, 2);            // bits per sample
  out += "data";
  PutLe(&out, samples, 4);
  out.append(samples, static_cast<char>(0x80));  // 8-bit PCM is unsigned: 0x80 is silence
  return out;
}

int64_t WavDurationMillis(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return -1;
  uint32_t byte_rate = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t size = GetLe(bytes, at + 4, 4);
    if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) byte_rate = GetLe(bytes, at + 8 + 8, 4);
    if (id == "data") {
      if (byte_rate == 0) return -1;
      // A recorder that was cut off may leave the size field larger than the data.
      const uint64_t present = std::min<uint64_t>(size, bytes.size() - (at + 8));
      return static_cast<int64_t>(present * 1000 / byte_rate);
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  return -1;
}

}  // namespace px
