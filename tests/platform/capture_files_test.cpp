// The files the scripted capture writes: WAV of silence and Motion-JPEG AVI.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/mjpeg_avi.h"
#include "platform/wav_file.h"

namespace px {
namespace {

uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

TEST(WavFile, SilenceLastsAsLongAsAsked) {
  for (int64_t millis : {0, 1000, 3725000, 125}) {
    const std::string wav = SilentWav(millis);
    EXPECT_EQ(WavDurationMillis(wav), millis) << millis;
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8) << millis;  // the RIFF size covers the file
  }
  EXPECT_EQ(WavDurationMillis(SilentWav(-5)), 0);
}

TEST(WavFile, BytesThatAreNoWaveHaveNoLength) {
  const std::string wav = SilentWav(1000);
  for (const std::string& bytes : {std::string(), std::string("RIFF"), wav.substr(0, 20),
                                   "RIFX" + wav.substr(4), wav.substr(0, 8) + "AVI " + wav.substr(12)}) {
    EXPECT_EQ(WavDurationMillis(bytes), -1) << bytes.size();
  }
  // A recording cut off by a power failure: the data present counts.
  EXPECT_EQ(WavDurationMillis(wav.substr(0, 44 + 4000)), 500);
}

TEST(MjpegAvi, ChunksAddUpAndEveryFrameIsIndexed) {
  const std::string frame1 = "\xFF\xD8 one \xFF\xD9";  // odd length: padded
  const std::string frame2 = "\xFF\xD8 frame two \xFF\xD9";
  const std::string avi = MjpegAvi({frame1, frame2}, 320, 240, 5);
  ASSERT_GE(avi.size(), 12u);
  EXPECT_EQ(avi.substr(0, 4), "RIFF");
  EXPECT_EQ(avi.substr(8, 4), "AVI ");
  EXPECT_EQ(Le32(avi, 4), avi.size() - 8);
  const size_t movi = avi.find("movi");
  const size_t index = avi.find("idx1");
  ASSERT_NE(movi, std::string::npos);
  ASSERT_NE(index, std::string::npos);
  for (int i = 0; i < 2; ++i) {
    const size_t entry = index + 8 + 16 * i;
    const size_t chunk = movi + Le32(avi, entry + 8);
    EXPECT_EQ(avi.substr(chunk, 4), "00dc") << i;
    EXPECT_EQ(avi.substr(chunk + 8, Le32(avi, entry + 12)), i == 0 ? frame1 : frame2) << i;
  }
  EXPECT_EQ(Le32(avi, avi.find("avih") + 8 + 16), 2u);  // total frames
}

}  // namespace
}  // namespace px
