// WAV files: what the scripted recorder writes and what tests read back to
// check a recording's length.
#ifndef PXVIEW_PLATFORM_WAV_FILE_H_
#define PXVIEW_PLATFORM_WAV_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace px {

// A playable WAV of silence lasting `milliseconds` (8 kHz, 8-bit mono PCM,
// so an hour takes 29 MB); a negative length counts as 0.
std::string SilentWav(int64_t milliseconds);

// The length in milliseconds of the PCM data in a WAV file's bytes, or -1
// when they are not a WAV file with a "fmt " and a "data" chunk.
int64_t WavDurationMillis(std::string_view bytes);

}  // namespace px

#endif  // PXVIEW_PLATFORM_WAV_FILE_H_
