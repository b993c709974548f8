// WAV files: the voice recorder's, written while the samples arrive; the
// scripted recorder's silence; and what tests read back to check them.
#ifndef PXVIEW_PLATFORM_WAV_FILE_H_
#define PXVIEW_PLATFORM_WAV_FILE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace px {

// How integer PCM samples are laid out.
struct PcmFormat {
  uint16_t channels = 1;
  uint32_t sample_rate = 8000;
  uint16_t bits_per_sample = 16;

  uint16_t block_align() const { return static_cast<uint16_t>(channels * ((bits_per_sample + 7) / 8)); }
};

// The 44 bytes in front of `data_size` bytes of PCM samples.
std::string WavHeader(const PcmFormat& format, uint32_t data_size);

// A PCM WAV file written while its samples arrive. The header goes first,
// sized for no samples; Finish writes the real sizes. Until then the file is
// not complete (IsCompleteWav), so a power failure cannot pass it off as a
// recording.
class WavWriter {
 public:
  // The most sample bytes a WAV file's 32-bit sizes can describe.
  static constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36 - 1;

  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  // An unfinished file is discarded.
  ~WavWriter();

  // Creates the file at `path` and writes the header. A file left there
  // earlier (a crash's) is removed first; a link there is never followed.
  bool Open(const std::filesystem::path& path, const PcmFormat& format);
  // Appends sample bytes; an incomplete last frame waits for its rest.
  // Samples beyond kMaxDataBytes are dropped and full() turns true. False
  // when writing failed.
  bool Append(std::string_view bytes);
  // Writes the sizes into the header, flushes the file to the disk and
  // closes it. False, and the file removed, when a write failed or the file
  // holds no whole sample frame.
  bool Finish();
  // Closes and removes the file.
  void Discard();

  bool is_open() const { return fd_ >= 0; }
  bool full() const { return data_bytes_ >= limit_; }
  uint64_t data_bytes() const { return data_bytes_; }

 private:
  void Close();

  int fd_ = -1;
  std::filesystem::path path_;
  PcmFormat format_;
  uint64_t data_bytes_ = 0;
  uint64_t handed_to_disk_ = 0;  // sample bytes whose writing to the disk has begun
  uint64_t limit_ = kMaxDataBytes;
  std::string pending_;  // the start of a frame whose rest has not arrived
  bool failed_ = false;
};

// A playable WAV of silence lasting `milliseconds` (8 kHz, 8-bit mono PCM,
// so an hour takes 29 MB); a negative length counts as 0.
std::string SilentWav(int64_t milliseconds);

// What a WAV file's header says about its samples and where they lie.
struct WavLayout {
  uint32_t riff_size = 0;  // the bytes after the RIFF size field, as stated
  uint16_t format = 0;     // 1: integer PCM
  uint16_t channels = 0;
  uint32_t sample_rate = 0;
  uint32_t byte_rate = 0;
  uint16_t block_align = 0;  // bytes per sample frame
  uint16_t bits_per_sample = 0;
  size_t data_at = 0;      // offset of the first sample byte
  uint32_t data_size = 0;  // as stated; a file cut off may hold fewer
};

// The layout of a WAV file's bytes, or nullopt when they are not a WAV file
// with a complete "fmt " chunk before its "data" chunk.
std::optional<WavLayout> ReadWavLayout(std::string_view bytes);

// Whether a WAV file of `file_size` bytes, whose first bytes are `head`
// (at least up to its "data" chunk's header), was finished: its sizes agree
// with the file and it holds at least one sample frame. A recorder that was
// never handed any sound leaves a bare header with placeholder sizes.
bool IsCompleteWav(std::string_view head, uint64_t file_size);

// The length in milliseconds of the PCM data in a WAV file's bytes, or -1
// when they are not a WAV file with a "fmt " and a "data" chunk.
int64_t WavDurationMillis(std::string_view bytes);

}  // namespace px

#endif  // PXVIEW_PLATFORM_WAV_FILE_H_
