// The files the scripted capture writes: WAV of silence and Motion-JPEG AVI.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

TEST(WavFile, TheLayoutSaysWhereTheSamplesLieAndWhatTheyAre) {
  const std::string wav = SilentWav(250);
  const std::optional<WavLayout> layout = ReadWavLayout(wav);
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->riff_size, wav.size() - 8);
  EXPECT_EQ(layout->format, 1);
  EXPECT_EQ(layout->channels, 1);
  EXPECT_EQ(layout->sample_rate, 8000u);
  EXPECT_EQ(layout->byte_rate, 8000u);
  EXPECT_EQ(layout->block_align, 1);
  EXPECT_EQ(layout->bits_per_sample, 8);
  EXPECT_EQ(layout->data_at, 44u);
  EXPECT_EQ(layout->data_size, 2000u);
  // Samples without a format before them cannot be read.
  EXPECT_FALSE(ReadWavLayout(wav.substr(0, 12) + wav.substr(36)).has_value());
}

TEST(WavFile, OnlyAFinishedRecordingWithSoundIsComplete) {
  const std::string wav = SilentWav(500);
  std::string placeholder = SilentWav(0);  // what a recorder that never got sound leaves
  placeholder.replace(4, 4, std::string("\x24\x00\xff\x7f", 4));
  placeholder.replace(40, 4, std::string("\x00\x00\xff\x7f", 4));
  std::string listed = wav + "LIST" + std::string("\x04\x00\x00\x00", 4) + "INFO";  // a chunk after the samples
  listed.replace(4, 4, std::string("\xd0\x0f\x00\x00", 4));  // 4056 bytes in all, less the first 8
  struct Case {
    const char* what;
    std::string head;
    uint64_t size;
    bool complete;
  };
  for (const Case& c : std::vector<Case>{
           {"finished", wav, wav.size(), true},
           {"only the header read", wav.substr(0, 44), wav.size(), true},
           {"a chunk after the samples", listed, listed.size(), true},
           {"no sample", SilentWav(0), 44, false},
           {"sizes never filled in", placeholder, placeholder.size(), false},
           {"cut off", wav.substr(0, 144), 144, false},
           {"longer than it says", wav, wav.size() + 10, false},
           {"head ends before the samples", wav.substr(0, 30), wav.size(), false},
       }) {
    EXPECT_EQ(IsCompleteWav(c.head, c.size), c.complete) << c.what;
  }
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
