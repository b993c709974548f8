#include "platform/wav_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

namespace px {
namespace {

// Silence: 8 kHz, 8-bit mono, so an hour takes 29 MB.
constexpr PcmFormat kSilenceFormat{1, 8000, 8};
constexpr size_t kHeaderSize = 44;
constexpr size_t kRiffSizeAt = 4;
constexpr size_t kDataSizeAt = 40;
constexpr uint64_t kHandOverBytes = 64 * 1024;

void PutLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetLe(std::string_view bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::string LittleEndian32(uint32_t value) {
  std::string out;
  PutLe(&out, value, 4);
  return out;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
    at += n;
  }
  return true;
}

}  // namespace

std::string WavHeader(const PcmFormat& format, uint32_t data_size) {
  std::string out = "RIFF";
  PutLe(&out, 36 + data_size, 4);
  out += "WAVEfmt ";
  PutLe(&out, 16, 4);  // size of the format chunk
  PutLe(&out, 1, 2);   // integer PCM
  PutLe(&out, format.channels, 2);
  PutLe(&out, format.sample_rate, 4);
  PutLe(&out, format.sample_rate * format.block_align(), 4);  // bytes per second
  PutLe(&out, format.block_align(), 2);
  PutLe(&out, format.bits_per_sample, 2);
  out += "data";
  PutLe(&out, data_size, 4);
  return out;
}

std::string SilentWav(int64_t milliseconds) {
  const uint32_t samples =
      static_cast<uint32_t>(milliseconds > 0 ? milliseconds * kSilenceFormat.sample_rate / 1000 : 0);
  std::string out = WavHeader(kSilenceFormat, samples);
  out.append(samples, static_cast<char>(0x80));  // 8-bit PCM is unsigned: 0x80 is silence
  return out;
}

WavWriter::~WavWriter() { Discard(); }

bool WavWriter::Open(const std::filesystem::path& path, const PcmFormat& format) {
  Discard();
  if (format.channels == 0 || format.sample_rate == 0 || format.bits_per_sample == 0) return false;
  path_ = path;
  format_ = format;
  data_bytes_ = 0;
  handed_to_disk_ = 0;
  limit_ = kMaxDataBytes - kMaxDataBytes % format.block_align();
  pending_.clear();
  failed_ = false;
  // What a crash left under this name goes; the file is then created anew,
  // so a link or another program's file there is never written through.
  RemoveFile(path);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) return false;
  if (!WriteAllAt(fd_, WavHeader(format, 0), 0)) {
    Discard();
    return false;
  }
  return true;
}

bool WavWriter::Append(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  const size_t frame = format_.block_align();
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(bytes);
    bytes = joined;
  }
  const size_t whole = std::min<uint64_t>(bytes.size() - bytes.size() % frame, limit_ - data_bytes_);
  pending_.assign(bytes.substr(bytes.size() - bytes.size() % frame));
  if (whole == 0) return true;
  if (!WriteAllAt(fd_, bytes.substr(0, whole), static_cast<off_t>(kHeaderSize + data_bytes_))) {
    failed_ = true;
    return false;
  }
  data_bytes_ += whole;
  // The disk gets the samples as they come, so that Finish has little left
  // to wait for however long the recording ran.
  if (data_bytes_ - handed_to_disk_ >= kHandOverBytes) {
    ::sync_file_range(fd_, static_cast<off_t>(kHeaderSize + handed_to_disk_),
                      static_cast<off_t>(data_bytes_ - handed_to_disk_), SYNC_FILE_RANGE_WRITE);
    handed_to_disk_ = data_bytes_;
  }
  return true;
}

bool WavWriter::Finish() {
  if (fd_ < 0) return false;
  const uint32_t size = static_cast<uint32_t>(data_bytes_);
  const bool ok = !failed_ && data_bytes_ > 0 && WriteAllAt(fd_, LittleEndian32(36 + size), kRiffSizeAt) &&
                  WriteAllAt(fd_, LittleEndian32(size), kDataSizeAt) && ::fdatasync(fd_) == 0;
  if (!ok) {
    Discard();
    return false;
  }
  Close();
  return true;
}

void WavWriter::Discard() {
  if (fd_ < 0) return;
  Close();
  ::unlink(path_.c_str());
}

void WavWriter::Close() {
  ::close(fd_);
  fd_ = -1;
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
