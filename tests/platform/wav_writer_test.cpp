// The voice recorder's WAV file, written while the samples arrive: complete
// only once finished, never left behind by a recording that failed, never
// written through a link that lies where it goes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/wav_file.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

// Stereo 16-bit frames of four bytes, told apart by their values.
std::string Frames(int count, int first = 0) {
  std::string bytes;
  for (int i = first; i < first + count; ++i) bytes += std::string{char(i), char(i >> 8), char(~i), char(1)};
  return bytes;
}

class WavWriterTest : public ::testing::Test {
 protected:
  std::filesystem::path Path() const { return folder_.path() / "V_D_1.part.wav"; }
  std::string Read() const {
    std::string bytes;
    ReadWholeFile(Path(), &bytes);
    return bytes;
  }

  testing::TempFolder folder_;
  const PcmFormat stereo_{2, 44100, 16};
};

TEST_F(WavWriterTest, SamplesArrivingInAnyPiecesBecomeACompleteFileOfWholeFrames) {
  WavWriter writer;
  ASSERT_TRUE(writer.Open(Path(), stereo_));
  const std::string samples = Frames(1000);
  // Pieces that end inside a frame: the rest follows with the next piece.
  for (size_t at = 0, piece = 1; at < samples.size(); at += piece, piece = piece * 3 % 1013 + 1) {
    ASSERT_TRUE(writer.Append(std::string_view(samples).substr(at, piece)));
  }
  ASSERT_TRUE(writer.Append(std::string("\x7f\x7f\x7f", 3)));  // a last frame cut short is left out
  EXPECT_EQ(writer.data_bytes(), samples.size());
  ASSERT_TRUE(writer.Finish());
  const std::string wav = Read();
  ASSERT_TRUE(IsCompleteWav(wav, wav.size()));
  const std::optional<WavLayout> layout = ReadWavLayout(wav);
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->channels, 2);
  EXPECT_EQ(layout->sample_rate, 44100u);
  EXPECT_EQ(layout->bits_per_sample, 16);
  EXPECT_EQ(layout->block_align, 4);
  EXPECT_EQ(layout->byte_rate, 44100u * 4);
  EXPECT_EQ(wav.substr(layout->data_at), samples);
  EXPECT_EQ(wav, WavHeader(stereo_, static_cast<uint32_t>(samples.size())) + samples);
}

TEST_F(WavWriterTest, AFileWhoseWriterNeverFinishedIsNotComplete) {
  // What a power failure during a recording leaves: samples under a header
  // that still says there are none.
  WavWriter writer;
  ASSERT_TRUE(writer.Open(Path(), stereo_));
  ASSERT_TRUE(writer.Append(Frames(500)));
  const std::string wav = Read();
  EXPECT_EQ(wav.size(), 44u + 2000u);
  EXPECT_FALSE(IsCompleteWav(wav, wav.size()));
}

TEST_F(WavWriterTest, ARecordingWithoutSamplesOrNotFinishedLeavesNoFile) {
  {
    WavWriter writer;
    ASSERT_TRUE(writer.Open(Path(), stereo_));
    ASSERT_TRUE(writer.Append(std::string("\x01\x02", 2)));  // less than one frame
    EXPECT_FALSE(writer.Finish());
    EXPECT_FALSE(PathExists(Path()));
  }
  {
    WavWriter writer;
    ASSERT_TRUE(writer.Open(Path(), stereo_));
    ASSERT_TRUE(writer.Append(Frames(10)));
    writer.Discard();
    EXPECT_FALSE(PathExists(Path()));
    EXPECT_FALSE(writer.Append(Frames(10)));
    EXPECT_FALSE(writer.Finish());
  }
  {
    WavWriter writer;
    ASSERT_TRUE(writer.Open(Path(), stereo_));
    ASSERT_TRUE(writer.Append(Frames(10)));
  }
  EXPECT_FALSE(PathExists(Path()));
}

TEST_F(WavWriterTest, WhatLiesAtThePathIsReplacedNeverWrittenThrough) {
  // A crash's leftover goes.
  folder_.Write("V_D_1.part.wav", "left over from a crash");
  {
    WavWriter writer;
    ASSERT_TRUE(writer.Open(Path(), stereo_));
    ASSERT_TRUE(writer.Append(Frames(3)));
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(Read(), WavHeader(stereo_, 12) + Frames(3));
  }
  // A link planted there to a file elsewhere: that file stays as it was.
  RemoveFile(Path());
  folder_.Write("elsewhere.txt", "not a recording");
  ASSERT_EQ(::symlink((folder_.path() / "elsewhere.txt").c_str(), Path().c_str()), 0);
  WavWriter writer;
  ASSERT_TRUE(writer.Open(Path(), stereo_));
  ASSERT_TRUE(writer.Append(Frames(3)));
  ASSERT_TRUE(writer.Finish());
  EXPECT_FALSE(std::filesystem::is_symlink(Path()));
  EXPECT_EQ(Read(), WavHeader(stereo_, 12) + Frames(3));
  std::string elsewhere;
  ASSERT_TRUE(ReadWholeFile(folder_.path() / "elsewhere.txt", &elsewhere));
  EXPECT_EQ(elsewhere, "not a recording");
}

TEST_F(WavWriterTest, AFileThatCannotBeCreatedFailsAtOnce) {
  WavWriter writer;
  EXPECT_FALSE(writer.Open(folder_.path() / "no such folder" / "V_D_1.part.wav", stereo_));
  EXPECT_FALSE(writer.Open(Path(), PcmFormat{0, 44100, 16}));
  EXPECT_FALSE(writer.is_open());
  EXPECT_FALSE(writer.Append(Frames(1)));
}

TEST_F(WavWriterTest, SilenceHasTheSameHeaderAsARecording) {
  const std::string silence = SilentWav(125);
  EXPECT_EQ(silence.substr(0, 44), WavHeader(PcmFormat{1, 8000, 8}, 1000));
}

}  // namespace
}  // namespace px
