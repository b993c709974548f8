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

std::optional<WavLayout> ReadWavLayout(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
  WavLayout layout;
  layout.riff_size = GetLe(bytes, 4, 4);
  bool has_format = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t size = GetLe(bytes, at + 4, 4);
    if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) {
      const size_t f = at + 8;
      layout.format = static_cast<uint16_t>(GetLe(bytes, f, 2));
      layout.channels = static_cast<uint16_t>(GetLe(bytes, f + 2, 2));
      layout.sample_rate = GetLe(bytes, f + 4, 4);
      layout.byte_rate = GetLe(bytes, f + 8, 4);
      layout.block_align = static_cast<uint16_t>(GetLe(bytes, f + 12, 2));
      layout.bits_per_sample = static_cast<uint16_t>(GetLe(bytes, f + 14, 2));
      has_format = true;
    }
    if (id == "data") {
      if (!has_format) return std::nullopt;
      layout.data_at = at + 8;
      layout.data_size = size;
      return layout;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

bool IsCompleteWav(std::string_view head, uint64_t file_size) {
  const std::optional<WavLayout> layout = ReadWavLayout(head);
  if (!layout || layout->block_align == 0 || layout->data_size < layout->block_align) return false;
  const uint64_t data_end = layout->data_at + uint64_t{layout->data_size} + (layout->data_size & 1);
  return uint64_t{layout->riff_size} + 8 == file_size && data_end <= file_size;
}

int64_t WavDurationMillis(std::string_view bytes) {
  const std::optional<WavLayout> layout = ReadWavLayout(bytes);
  if (!layout || layout->byte_rate == 0) return -1;
  // A recorder that was cut off may leave the size field larger than the data.
  const uint64_t present = std::min<uint64_t>(layout->data_size, bytes.size() - layout->data_at);
  return static_cast<int64_t>(present * 1000 / layout->byte_rate);
}

}  // namespace px
