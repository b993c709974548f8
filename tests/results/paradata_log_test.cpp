// The paradata log of an interview: what it keeps under each setting, its
// JSON Lines form read back, the reader's refusals, and the file beside the
// upload file, complete or not at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>
#include <sstream>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "results/paradata_event.h"
#include "results/paradata_file.h"
#include "results/paradata_json.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int64_t kStart = 1797415200000;  // 2026-12-16T10:00:00Z

// Every kind of event once, at the clock's times.
std::vector<ParadataEvent> Story(ParadataLog& log, SettableClock& clock) {
  log.Started();
  log.PageShown(1, u"Willkommen");
  clock.Advance(1500);
  log.PageLeft(1, u"Willkommen", kLeftByNext, 3);
  log.Position(3, 48.1173, 11.516667, 7, 2);
  log.PageShown(3, u"Sorte \"A\"");
  log.Refused(3, u"Sorte \"A\"", u"Too few options selected!");
  log.AnswerChanged(3, u"N303", u"Q3", u"0", u"1", false);
  log.AnswerChanged(3, u"N304", u"Q3b", u"Vollkorn\nbitte", u"", true);
  log.Capture(ParadataEventKind::kCaptureStarted, kCapturePhoto, 3, u"N903", u"Foto");
  log.Capture(ParadataEventKind::kCaptureFailed, kCapturePhoto, 3, u"N903", u"Foto");
  log.Capture(ParadataEventKind::kCaptureStopped, kCaptureVoice, 3, u"N904", u"");
  clock.Advance(250);
  log.PageLeft(3, u"Sorte \"A\"", kLeftByBack, 1);
  log.Resumed();
  log.PageLeft(1, u"Willkommen", kLeftByCancel, 0);
  log.Cancelled();
  log.Saved(u"00A1B2_1");
  return log.events();
}

TEST(ParadataLog, KeepsValuesAndPositionsOnlyWhenTheSettingsSaySo) {
  struct Case {
    int level;
    bool positions;
    size_t events;
    bool values;
    bool position;
  };
  const Case cases[] = {
      {0, true, 0, false, false}, {1, false, 15, false, false}, {1, true, 16, false, true}, {2, false, 15, true, false},
  };
  for (const Case& c : cases) {
    SettableClock clock(UnixMillisToFileTime(kStart));
    ScopedClock use(&clock);
    ParadataLog log(c.level, c.positions);
    const std::vector<ParadataEvent> events = Story(log, clock);
    ASSERT_EQ(events.size(), c.events) << c.level << c.positions;
    if (events.empty()) continue;
    bool any_value = false, any_position = false;
    for (const ParadataEvent& e : events) {
      any_value = any_value || e.with_value || !e.previous.empty() ||
                  (e.kind == ParadataEventKind::kAnswerChanged && !e.text.empty());
      any_position = any_position || e.kind == ParadataEventKind::kPosition;
    }
    EXPECT_EQ(any_value, c.values) << c.level;
    EXPECT_EQ(any_position, c.position) << c.level;
    EXPECT_EQ(events[0].time, kStart);
    EXPECT_EQ(events[2].time, kStart + 1500) << "the clock's milliseconds";
    EXPECT_EQ(events.back().time, kStart + 1750);
  }
}

TEST(ParadataJson, EveryEventReadsBackAsWritten) {
  SettableClock clock(UnixMillisToFileTime(kStart));
  ScopedClock use(&clock);
  for (int level : {1, 2}) {
    ParadataLog log(level, true);
    ParadataFile file;
    file.header = {u"00A1B2", u"PX", u"DEMO1", u"Bäckerei", u"00A1B2_1", kStart, level == 2, true};
    file.events = Story(log, clock);
    const std::string text = ParadataFileText(file);
    std::istringstream in(text);
    ParadataFile read;
    const Status status = ReadParadataFile(in, u"log.jsonl", &read);
    ASSERT_TRUE(status.ok()) << Utf16ToUtf8(status.ToText()) << "\n" << text;
    EXPECT_EQ(read.header, file.header);
    EXPECT_EQ(read.events, file.events) << text;
  }
}

TEST(ParadataLog, ItsLinesFollowEveryEventAlsoAfterARestore) {
  SettableClock clock(UnixMillisToFileTime(kStart));
  ScopedClock use(&clock);
  ParadataLog log(1, false);
  log.Started();
  log.PageShown(1, u"a");
  const std::string first = log.lines();
  log.PageLeft(1, u"a", kLeftByNext, 2);
  std::string expected;
  for (const ParadataEvent& e : log.events()) expected += ParadataEventLine(e) + "\n";
  EXPECT_EQ(log.lines(), expected);
  EXPECT_EQ(expected.substr(0, first.size()), first);

  ParadataLog resumed(1, false);
  resumed.Restore(log.events());
  resumed.Resumed();
  EXPECT_EQ(resumed.lines(), expected + ParadataEventLine(resumed.events().back()) + "\n");
}

TEST(ParadataJson, LinesSayWhatHappenedInPlainKeys) {
  SettableClock clock(UnixMillisToFileTime(kStart));
  ScopedClock use(&clock);
  ParadataLog log(2, true);
  const std::vector<ParadataEvent> events = Story(log, clock);
  std::vector<std::string> lines;
  for (const ParadataEvent& e : events) lines.push_back(ParadataEventLine(e));
  EXPECT_EQ(lines[0], "{\"t\":1797415200000,\"event\":\"started\"}");
  EXPECT_EQ(lines[2], "{\"t\":1797415201500,\"event\":\"page_left\",\"page\":1,\"name\":\"Willkommen\",\"via\":\"next\",\"to\":3}");
  EXPECT_EQ(lines[3], "{\"t\":1797415201500,\"event\":\"position\",\"page\":3,\"lat\":48.1173,\"lon\":11.516667,"
                      "\"satellites\":7,\"fix\":2}");
  EXPECT_EQ(lines[5], "{\"t\":1797415201500,\"event\":\"refused\",\"page\":3,\"name\":\"Sorte \\\"A\\\"\","
                      "\"message\":\"Too few options selected!\"}");
  EXPECT_EQ(lines[7], "{\"t\":1797415201500,\"event\":\"answer_changed\",\"page\":3,\"item\":\"N304\",\"name\":\"Q3b\","
                      "\"revised\":true,\"previous\":\"Vollkorn\\u000abitte\",\"value\":\"\"}");
  EXPECT_EQ(lines[8], "{\"t\":1797415201500,\"event\":\"capture_started\",\"page\":3,\"item\":\"N903\",\"name\":\"Foto\","
                      "\"media\":\"photo\"}");
  EXPECT_EQ(lines[13], "{\"t\":1797415201750,\"event\":\"page_left\",\"page\":1,\"name\":\"Willkommen\",\"via\":\"cancel\"}");
  EXPECT_EQ(lines[15], "{\"t\":1797415201750,\"event\":\"saved\",\"member\":\"00A1B2_1\"}");
  ParadataLog without_values(1);
  without_values.AnswerChanged(3, u"N304", u"Q3b", u"secret", u"other", true);
  EXPECT_EQ(ParadataEventLine(without_values.events()[0]),
            "{\"t\":1797415201750,\"event\":\"answer_changed\",\"page\":3,\"item\":\"N304\",\"name\":\"Q3b\","
            "\"revised\":true}");
}

TEST(ParadataJson, ADamagedLineIsNamedWithItsFileAndLine) {
  const std::string header =
      "{\"paradata\":1,\"device\":\"D\",\"company\":\"C\",\"survey\":\"S\",\"member\":\"D_1\",\"start\":5}\n";
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"", "f.jsonl: the file holds no paradata log"},
      {"{\"t\":1,\"event\":\"started\"}\n", "f.jsonl, line 1: not a paradata log"},
      {"{\"paradata\":2,\"start\":1}\n", "f.jsonl, line 1: paradata format 2 is not known"},
      {"{\"paradata\":1}\n", "f.jsonl, line 1: \"start\" is missing"},
      {header + "{\"t\":1,\"event\":\"started\"}\n{\"t\":2,\"event\":\"page_sh", "f.jsonl, line 3: unterminated string"},
      {header + "{\"t\":1,\"event\":\"landed\"}\n", "f.jsonl, line 2: unknown event \"landed\""},
      {header + "{\"event\":\"started\"}\n", "f.jsonl, line 2: \"t\" is missing"},
      {header + "{\"t\":1.5,\"event\":\"started\"}\n", "f.jsonl, line 2: \"t\" is not a whole number"},
      {header + "{\"t\":1,\"event\":\"page_shown\",\"page\":\"3\"}\n", "line 2: \"page\" is not a whole number"},
      {header + "{\"t\":1,\"event\":\"page_shown\",\"page\":99999999999}\n", "line 2: \"page\" is not a whole number"},
      {header + "{\"t\":1,\"event\":\"position\",\"lat\":\"N\"}\n", "line 2: \"lat\" is not a number"},
      {header + "[1]\n", "f.jsonl, line 2: not a JSON object"},
      {header + std::string(2 << 20, 'x') + "\n", "f.jsonl, line 2: the line is too long"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    ParadataFile read;
    read.header.device = u"unchanged";
    const Status status = ReadParadataFile(in, u"f.jsonl", &read);
    EXPECT_FALSE(status.ok()) << c.text.substr(0, 200);
    EXPECT_THAT(Utf16ToUtf8(status.ToText()), HasSubstr(c.problem)) << c.text.substr(0, 200);
    EXPECT_EQ(read.header.device, u"unchanged");
  }
}

TEST(ParadataJson, ToleratesWhatEditorsAndLaterVersionsAdd) {
  std::istringstream in(
      "\xEF\xBB\xBF{\"paradata\":1,\"start\":5,\"extra\":{\"a\":1}}\r\n\r\n"
      "{\"t\":7,\"event\":\"page_shown\",\"page\":2,\"name\":\"P\",\"future\":[1]}");
  ParadataFile read;
  const Status status = ReadParadataFile(in, u"f.jsonl", &read);
  ASSERT_TRUE(status.ok()) << Utf16ToUtf8(status.ToText());
  EXPECT_EQ(read.header.start, 5);
  ASSERT_EQ(read.events.size(), 1u);
  EXPECT_EQ(read.events[0].page, 2);
  EXPECT_EQ(read.events[0].time, 7);
}

TEST(ParadataFile, NamedFromMemberAndStartAndWrittenCompleteBesideTheUploadFile) {
  testing::TempFolder root;
  const std::u16string work_root = TextFromPath(root.path()) + u"/";
  ParadataFile log;
  log.header = {u"00A1B2", u"PX", u"DEMO1", u"", u"00A1B2_1", kStart + 250, false, false};
  log.events.push_back({});
  const std::string lines = ParadataEventLine(log.events[0]) + "\n";
  const std::filesystem::path first = WriteParadataFile(work_root, log.header, lines);
  EXPECT_EQ(first, root.path() / "dont_delete" / "paradata" / "00A1B2_1_20261216T100000Z.jsonl");
  const std::filesystem::path second = WriteParadataFile(work_root, log.header, lines);
  EXPECT_EQ(second.filename(), "00A1B2_1_20261216T100000Z_2.jsonl") << "another log's name is never taken";
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(first, &bytes));
  EXPECT_EQ(bytes, ParadataFileText(log));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(first.parent_path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("00A1B2_1_20261216T100000Z.jsonl", "00A1B2_1_20261216T100000Z_2.jsonl"))
      << "no temporary file is left";
}

TEST(ParadataFile, NamesCannotLeaveTheFolderAndCancelledInterviewsSaySo) {
  struct Case {
    std::u16string device;
    std::u16string member;
    std::u16string name;
  };
  const Case cases[] = {
      {u"00A1B2", u"", u"00A1B2_cancelled_20261216T100000Z.jsonl"},
      {u"../../etc", u"", u"______etc_cancelled_20261216T100000Z.jsonl"},
      {u"x", u"a/b\\c_1", u"a_b_c_1_20261216T100000Z.jsonl"},
  };
  for (const Case& c : cases) {
    ParadataHeader header;
    header.device = c.device;
    header.member = c.member;
    header.start = kStart;
    EXPECT_EQ(ParadataFileName(header), c.name);
  }
}

TEST(ParadataFile, NothingIsWrittenWhereTheFolderCannotBe) {
  testing::TempFolder root;
  // A file where the folder should be: no log lands anywhere else.
  root.Write("dont_delete/paradata", "not a folder");
  ParadataFile log;
  log.header.start = kStart;
  EXPECT_TRUE(WriteParadataFile(TextFromPath(root.path()), log.header, "").empty());
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(root.path() / "dont_delete")) names.push_back(e.path().filename());
  EXPECT_THAT(names, ElementsAre("paradata"));
}

}  // namespace
}  // namespace px
