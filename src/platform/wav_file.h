// WAV files: what the scripted recorder writes and what tests read back to
// check a recording's length.
#ifndef PXVIEW_PLATFORM_WAV_FILE_H_
#define PXVIEW_PLATFORM_WAV_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace px {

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
