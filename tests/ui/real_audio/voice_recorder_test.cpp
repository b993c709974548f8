// The voice recorder PXView uses, recording from a real sound server whose
// default input plays a steady tone: a kept recording is a WAV under the name
// asked for whose header agrees with its size, that lasts no longer than the
// recording ran and holds the tone, not silence; a failed one leaves nothing.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/wav_file.h"
#include "testing/message_recorder.h"
#include "testing/modal_windows.h"
#include "testing/temp_folder.h"
#include "ui/qt_capture_device.h"
#include "ui/real_audio/sound_server.h"

namespace px {
namespace {

constexpr int kRecordMs = 400;
constexpr int kStartTimeoutMs = 3000;
// Qt Multimedia 6.4 (GStreamer) now and then gets no sound, or only the last
// of it, from the server in a short recording, or does not start at all:
// each take must still keep the recorder's promise, and one of these must
// hold the tone.
constexpr int kTakes = 6;

std::string Inputs() {
  std::string names;
  for (const QAudioDevice& input : QMediaDevices::audioInputs()) names += input.description().toStdString() + "; ";
  return names.empty() ? "none" : names;
}

// The largest sample of 16-bit PCM, as a share of full scale.
double Peak(const std::string& bytes, const WavLayout& layout) {
  int peak = 0;
  for (size_t at = layout.data_at; at + 1 < layout.data_at + layout.data_size; at += 2) {
    const int sample = static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                            static_cast<unsigned char>(bytes[at + 1]) << 8);
    peak = std::max(peak, std::abs(sample));
  }
  return peak / 32768.0;
}

// One recording as the view makes one: start, record a while, then stop or
// leave the page.
struct Take {
  std::vector<RecorderEvent> events;
  int64_t ran_ms = 0;      // from Start until the recording has ended
  std::string bytes;       // of the file at the path; empty when there is none
  int64_t length_ms = -1;  // of the WAV's samples
};

class QtVoiceRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::SoundServerProblem().empty()) GTEST_SKIP() << testing::SoundServerProblem();
    ASSERT_FALSE(QMediaDevices::audioInputs().isEmpty())
        << "Qt Multimedia lists no input on the sound server";
  }

  enum class End { kStop, kDestroy };

  Take Record(const std::filesystem::path& path, End end = End::kStop) {
    Take take;
    std::unique_ptr<VoiceRecorder> recorder = device_.NewVoiceRecorder();
    QElapsedTimer recording;
    recording.start();
    EXPECT_TRUE(recorder->Start(path, [&](RecorderEvent event) { take.events.push_back(event); }))
        << "inputs: " << Inputs();
    testing::WaitFor([&] { return !take.events.empty(); }, kStartTimeoutMs);
    testing::WaitFor([] { return false; }, kRecordMs);  // lets it record
    if (end == End::kStop) recorder->Stop();
    recorder.reset();
    take.ran_ms = recording.elapsed();
    EXPECT_FALSE(PathExists(PartialPath(path))) << "a partial file was left behind";
    if (ReadWholeFile(path, &take.bytes)) take.length_ms = WavDurationMillis(take.bytes);
    return take;
  }

  testing::TempFolder folder_;
  MessageRecorder messages_;
  QtCaptureDevice device_;
};

TEST_F(QtVoiceRecorderTest, RecordsTheToneIntoACompleteWaveUnderItsName) {
  const std::vector<RecorderEvent> kept{RecorderEvent::kStarted, RecorderEvent::kStopped};
  const std::vector<RecorderEvent> failed{RecorderEvent::kStarted, RecorderEvent::kFailed};
  const std::vector<RecorderEvent> never_started{RecorderEvent::kFailed};
  std::string takes;
  for (int n = 1; n <= kTakes && !HasFailure(); ++n) {
    const Take take = Record(folder_.path() / ("V_D_" + std::to_string(n) + ".wav"));
    takes += " " + std::to_string(take.length_ms) + "/" + std::to_string(take.ran_ms) + " ms";
    // Kept means a complete WAV under the name; failed means nothing there.
    if (take.events == failed || take.events == never_started) {
      EXPECT_TRUE(take.bytes.empty()) << "take " << n << " failed yet left " << take.bytes.size() << " bytes";
      continue;
    }
    ASSERT_EQ(take.events, kept) << "take " << n;
    const std::optional<WavLayout> wav = ReadWavLayout(take.bytes);
    ASSERT_TRUE(wav.has_value()) << "take " << n << ": " << take.bytes.size() << " bytes";
    EXPECT_EQ(wav->riff_size, take.bytes.size() - 8) << "take " << n;
    EXPECT_EQ(wav->data_at + wav->data_size, take.bytes.size()) << "take " << n;
    ASSERT_EQ(wav->format, 1) << "take " << n;
    ASSERT_EQ(wav->bits_per_sample, 16) << "take " << n;
    ASSERT_GT(wav->channels, 0) << "take " << n;
    EXPECT_EQ(wav->block_align, wav->channels * 2) << "take " << n;
    EXPECT_EQ(wav->byte_rate, wav->sample_rate * wav->block_align) << "take " << n;
    EXPECT_EQ(wav->data_size % wav->block_align, 0u) << "take " << n;
    // Never longer than it ran (the server hands sound over every 10 ms).
    EXPECT_LE(take.length_ms, take.ran_ms + 50) << "take " << n;
    // The tone plays at half scale; silence and noise stay far below.
    EXPECT_GT(Peak(take.bytes, *wav), 0.4) << "take " << n;
    if (take.length_ms >= kRecordMs / 2) {
      EXPECT_TRUE(messages_.messages().empty());
      return;
    }
  }
  ADD_FAILURE() << "no take held the tone for half its time; length/ran:" << takes;
}

// The interviewer leaves the page while recording: the recorder goes without
// a Stop and tells nothing more, and what it leaves is whole or nothing.
TEST_F(QtVoiceRecorderTest, ARecorderGoneWhileRecordingLeavesACompleteWaveOrNothing) {
  const Take take = Record(folder_.path() / "V_D_1.wav", End::kDestroy);
  EXPECT_LE(take.events.size(), 1u);
  for (RecorderEvent event : take.events) EXPECT_EQ(event, RecorderEvent::kStarted);
  if (!take.bytes.empty()) {
    EXPECT_TRUE(IsCompleteWav(take.bytes, take.bytes.size()));
  }
}

}  // namespace
}  // namespace px
