// The voice recorder PXView uses, recording from a real sound server whose
// default input plays a steady tone at the pace of real time. Every take
// succeeds: a WAV under the name asked for whose header agrees with its size
// and that holds the tone for nearly all the time the take ran. A take whose
// input goes fails and leaves nothing. Stop returns at once.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/wav_file.h"
#include "presentation/ui_text.h"
#include "testing/message_recorder.h"
#include "testing/modal_windows.h"
#include "testing/temp_folder.h"
#include "ui/qt_capture_device.h"
#include "ui/qt_voice_recorder.h"
#include "ui/real_audio/sound_server.h"

namespace px {
namespace {

// Stop returns within this. Its time goes to flushing the file to the disk,
// which other programs' writing may hold up on a shared machine: no single
// Stop takes longer than the second bound.
constexpr int kStopMaxMs = 50;
constexpr int kStopHeldUpMs = 10 * kStopMaxMs;
// A take starts within this, however busy the machine.
constexpr int kStartTimeoutMs = kFirstSoundTimeoutMs + 2000;

const std::vector<RecorderEvent> kKept{RecorderEvent::kStarted, RecorderEvent::kStopped};

std::string Inputs() {
  std::string names;
  for (const QAudioDevice& input : QMediaDevices::audioInputs()) names += input.description().toStdString() + "; ";
  return names.empty() ? "none" : names;
}

// How long the samples hold the tone, in 10 ms windows of the first channel:
// a window holds it when it is loud (the tone plays at half scale, an RMS of
// 0.35) and crosses zero as often as 400 Hz does (8 times in 10 ms).
int64_t ToneMillis(const std::string& bytes, const WavLayout& wav) {
  const size_t frame = wav.block_align;
  const size_t window = wav.sample_rate / 100;
  const size_t frames = std::min<size_t>(wav.data_size, bytes.size() - wav.data_at) / frame;
  int64_t tone = 0;
  for (size_t first = 0; first + window <= frames; first += window) {
    double energy = 0;
    int crossings = 0;
    int previous = 0;
    for (size_t i = first; i < first + window; ++i) {
      const size_t at = wav.data_at + i * frame;
      const int sample = static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                              static_cast<unsigned char>(bytes[at + 1]) << 8);
      energy += (sample / 32768.0) * (sample / 32768.0);
      if (i > first && (sample < 0) != (previous < 0)) ++crossings;
      previous = sample;
    }
    if (std::sqrt(energy / window) > 0.25 && crossings >= 6 && crossings <= 10) tone += 10;
  }
  return tone;
}

// One recording as the view makes one: start, record a while, then stop or
// leave the page.
struct Take {
  std::vector<RecorderEvent> events;
  int64_t total_ms = 0;  // from Start until the recording has ended
  int64_t ran_ms = 0;    // from the report that it records until it was asked to stop
  int64_t stop_ms = 0;  // how long Stop (or the recorder's end) took
  std::string bytes;    // of the file at the path; empty when there is none
  bool part_left = false;
};

class QtVoiceRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::SoundServerProblem().empty()) GTEST_SKIP() << testing::SoundServerProblem();
    ASSERT_FALSE(QMediaDevices::audioInputs().isEmpty()) << "Qt Multimedia lists no input on the sound server";
  }

  enum class End { kStop, kDestroy };

  // Records for `hold_ms` after the start was reported; with `at_once`, from
  // the call of Start without waiting for the report.
  Take Record(const std::filesystem::path& path, int hold_ms, End end = End::kStop, bool at_once = false) {
    Take take;
    std::unique_ptr<VoiceRecorder> recorder = device_.NewVoiceRecorder();
    QElapsedTimer ran;
    ran.start();
    int64_t started_ms = -1;
    EXPECT_TRUE(recorder->Start(path, [&](RecorderEvent event) {
      if (event == RecorderEvent::kStarted) started_ms = ran.elapsed();
      take.events.push_back(event);
    })) << "inputs: " << Inputs();
    if (!at_once) testing::WaitFor([&] { return !take.events.empty(); }, kStartTimeoutMs);
    testing::WaitFor([] { return false; }, hold_ms);
    const int64_t stopped_ms = ran.elapsed();
    QElapsedTimer stopping;
    stopping.start();
    if (end == End::kStop) recorder->Stop();
    recorder.reset();
    take.stop_ms = stopping.elapsed();
    take.total_ms = ran.elapsed();
    take.ran_ms = started_ms < 0 ? 0 : stopped_ms - started_ms;
    take.part_left = PathExists(PartialPath(path));
    ReadWholeFile(path, &take.bytes);
    return take;
  }

  // A kept take: a complete 16-bit PCM WAV under its name, no longer than
  // the take took, holding the tone for at least `share` of the time it ran
  // once it had reported that it records (the sound system's own start
  // before its first sound does not count).
  void ExpectToneKept(const Take& take, double share, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(take.events, kKept);
    EXPECT_FALSE(take.part_left) << "a partial file was left behind";
    const std::optional<WavLayout> wav = ReadWavLayout(take.bytes);
    ASSERT_TRUE(wav.has_value()) << take.bytes.size() << " bytes";
    EXPECT_TRUE(IsCompleteWav(take.bytes, take.bytes.size()));
    EXPECT_EQ(wav->riff_size, take.bytes.size() - 8);
    EXPECT_EQ(wav->data_at + wav->data_size, take.bytes.size());
    ASSERT_EQ(wav->format, 1);
    ASSERT_EQ(wav->bits_per_sample, 16);
    ASSERT_TRUE(wav->channels == 1 || wav->channels == 2) << wav->channels;
    EXPECT_EQ(wav->block_align, wav->channels * 2);
    EXPECT_EQ(wav->byte_rate, wav->sample_rate * wav->block_align);
    EXPECT_EQ(wav->data_size % wav->block_align, 0u);
    const int64_t length_ms = WavDurationMillis(take.bytes);
    const int64_t tone_ms = ToneMillis(take.bytes, *wav);
    // Never longer than it ran, but for the sound the input's buffers held
    // when it started (the server's pipe holds 42 ms).
    EXPECT_LE(length_ms, take.total_ms + 60);
    EXPECT_GE(tone_ms, share * take.ran_ms) << "tone " << tone_ms << " ms of " << length_ms << " ms recorded in a take "
                                            << "that ran " << take.ran_ms << " ms of " << take.total_ms << " ms";
  }

  // `count` takes of `hold_ms` each, every one kept with the tone for
  // `share` of its time. Returns how long each Stop took, in order.
  std::vector<int64_t> RecordTakes(int count, int hold_ms, double share) {
    std::vector<int64_t> stops;
    for (int n = 1; n <= count; ++n) {
      const Take take = Record(Voice(n), hold_ms);
      ExpectToneKept(take, share, "take " + std::to_string(n));
      stops.push_back(take.stop_ms);
      EXPECT_LT(take.stop_ms, kStopHeldUpMs) << "take " << n;
    }
    EXPECT_TRUE(messages_.messages().empty());
    std::sort(stops.begin(), stops.end());
    return stops;
  }

  std::filesystem::path Voice(int n) const { return folder_.path() / ("V_D_" + std::to_string(n) + ".wav"); }

  testing::TempFolder folder_;
  MessageRecorder messages_;
  QtCaptureDevice device_;
};

TEST_F(QtVoiceRecorderTest, EveryShortTakeIsACompleteWaveHoldingTheTone) {
  const std::vector<int64_t> stops = RecordTakes(20, 400, 0.8);
  // The median: a take whose flush to the disk another program's writing
  // held up does not make the recorder slow.
  EXPECT_LT(stops[stops.size() / 2], kStopMaxMs);
}

TEST_F(QtVoiceRecorderTest, EveryLongTakeHoldsTheToneForNearlyAllItsTime) { RecordTakes(3, 5000, 0.9); }

// A stop a moment after the start: a short WAV or a clean failure.
TEST_F(QtVoiceRecorderTest, AStopRightAfterTheStartGivesAShortWaveOrNothing) {
  const std::vector<RecorderEvent> failed{RecorderEvent::kFailed};
  int n = 0;
  for (int after_ms : {0, 5, 10, 20, 30, 40, 49}) {
    const Take take = Record(Voice(++n), after_ms, End::kStop, /*at_once=*/true);
    SCOPED_TRACE("stopped " + std::to_string(after_ms) + " ms after the start");
    EXPECT_FALSE(take.part_left);
    EXPECT_LT(take.stop_ms, kStopHeldUpMs);
    if (take.events == failed) {
      EXPECT_TRUE(take.bytes.empty());
      continue;
    }
    EXPECT_EQ(take.events, kKept);
    EXPECT_TRUE(IsCompleteWav(take.bytes, take.bytes.size())) << take.bytes.size() << " bytes";
    EXPECT_LE(WavDurationMillis(take.bytes), take.total_ms + 60);
  }
  EXPECT_TRUE(messages_.messages().empty());
}

// The interviewer leaves the page while recording and the recorder goes
// without a Stop: it tells nothing more and keeps what it recorded.
TEST_F(QtVoiceRecorderTest, ARecorderGoneWhileRecordingKeepsItsTake) {
  const Take take = Record(Voice(1), 400, End::kDestroy);
  EXPECT_EQ(take.events, std::vector<RecorderEvent>{RecorderEvent::kStarted});
  EXPECT_FALSE(take.part_left);
  EXPECT_TRUE(IsCompleteWav(take.bytes, take.bytes.size())) << take.bytes.size() << " bytes";
}

// The microphone goes in the middle of a take: the take fails, soon, and
// leaves no file; the next take records again once it is back.
TEST_F(QtVoiceRecorderTest, ATakeWhoseInputGoesFailsAndLeavesNothing) {
  std::vector<RecorderEvent> events;
  std::unique_ptr<VoiceRecorder> recorder = device_.NewVoiceRecorder();
  ASSERT_TRUE(recorder->Start(Voice(1), [&](RecorderEvent event) { events.push_back(event); }));
  ASSERT_TRUE(testing::WaitFor([&] { return !events.empty(); }, kStartTimeoutMs));
  testing::WaitFor([] { return false; }, 300);
  ASSERT_TRUE(testing::SoundServer().RemoveSource());
  QElapsedTimer failing;
  failing.start();
  const bool ended = testing::WaitFor([&] { return events.size() == 2; }, kSoundGapTimeoutMs + 5000);
  const int64_t failed_after = failing.elapsed();
  recorder->Stop();  // nothing more to do
  recorder.reset();
  const bool restored = testing::SoundServer().RestoreSource();
  ASSERT_TRUE(ended) << "the take did not end";
  EXPECT_EQ(events, (std::vector<RecorderEvent>{RecorderEvent::kStarted, RecorderEvent::kFailed}));
  EXPECT_LT(failed_after, kSoundGapTimeoutMs + 2000);
  EXPECT_FALSE(PathExists(Voice(1)));
  EXPECT_FALSE(PathExists(PartialPath(Voice(1))));
  ASSERT_TRUE(restored);
  ASSERT_TRUE(testing::WaitFor([] { return !QMediaDevices::audioInputs().isEmpty(); }, 5000));
  ExpectToneKept(Record(Voice(2), 400), 0.8, "after the input came back");
}

// A folder that cannot take the file: the user is told which file, in the
// survey's language, and no event follows.
TEST_F(QtVoiceRecorderTest, AFileThatCannotBeWrittenIsNamedAndNothingStarts) {
  const std::filesystem::path path = folder_.path() / "gone" / "V_D_1.wav";
  const std::u16string file = TextFromPath(PartialPath(path));
  const std::pair<int, std::u16string> cases[] = {
      {kLanguageEnglish, u"The recording cannot be written to " + file + u"."},
      {kLanguageGerman, u"Die Aufnahme kann nicht in " + file + u" geschrieben werden."},
      {kLanguageArabic, u"\u0644\u0627 \u064A\u0645\u0643\u0646 \u0643\u062A\u0627\u0628\u0629 "
                        u"\u0627\u0644\u062A\u0633\u062C\u064A\u0644 \u0641\u064A " + file + u"."},
  };
  const int language = UITextTable().language_id();
  for (const auto& [survey_language, said] : cases) {
    SCOPED_TRACE(survey_language);
    ASSERT_TRUE(UITextTable().Load(survey_language, false));
    std::unique_ptr<VoiceRecorder> recorder = device_.NewVoiceRecorder();
    int events = 0;
    EXPECT_FALSE(recorder->Start(path, [&](RecorderEvent) { ++events; }));
    testing::WaitFor([] { return false; }, 100);
    recorder.reset();
    EXPECT_EQ(events, 0);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].text, said);
    messages_.Clear();
  }
  ASSERT_TRUE(UITextTable().Load(language, true));
}

// Nothing stays behind from a take: no recording stream on the server, no
// open file.
TEST_F(QtVoiceRecorderTest, ATakeLeavesNothingOpen) {
  auto open_files = [] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) count += !entry.path().empty();
    return count;
  };
  ExpectToneKept(Record(Voice(1), 200), 0.5, "the first take");  // connects to the server once for all
  const int files = open_files();
  for (int n = 2; n <= 6; ++n) Record(Voice(n), 100, n % 2 == 0 ? End::kStop : End::kDestroy);
  EXPECT_EQ(open_files(), files);
  EXPECT_TRUE(testing::WaitFor([] { return testing::SoundServer().RecordingStreams() == 0; }, 3000))
      << testing::SoundServer().RecordingStreams() << " recording streams are open";
}

}  // namespace
}  // namespace px
