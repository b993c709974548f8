// pxsurvey paradata over the logs the back office collected from several
// devices: one row per interview with hand-checked figures, the speeding
// flag, and a damaged line named with its file and line while the other
// files are still read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing::RunPxsurvey;

// Writes small paradata logs by hand, runs pxsurvey paradata over the folder or single files and
// compares its rows with figures worked out from the events. Each test makes its own Logs, whose
// constructor writes the files and keeps their paths, because the first column of a row repeats
// the path. The expected CSV starts with this header, so a change in the columns or their order
// shows up in the first test.
constexpr char kHeader[] =
    "file,device,survey,member_id,ended,start_time,duration,pages_shown,median_page,min_page,backs,refusals,"
    "answer_changes,resumes,distance,speeding\n";

// Device A: three pages of 20, 30 and 40 s, the interview saved; it stood
// still. Device B: three pages of 1, 1 and 2 s, one back and one answer given
// again, 2.5 km from where it began. Device B's other interview was cancelled
// on its first page.
struct Logs {
  testing::TempFolder folder;
  // Paths of the three logs as Write returns them, used to build the expected rows.
  std::string a, b, b_cancelled;
  Logs() {
    // Times are milliseconds since 1970. The pages last from 0 to 20 s, 20 to 50 s and 50 to 90 s,
    // which gives duration 90, median 30 and minimum 20. Both positions are the same, so the
    // distance is 0.
    a = folder.Write("collected/A/A_1_20261216T100000Z.jsonl",
                     "{\"paradata\":1,\"device\":\"A\",\"company\":\"PX\",\"survey\":\"DEMO1\",\"member\":\"A_1\","
                     "\"start\":1797415200000}\n"
                     "{\"t\":1797415200000,\"event\":\"started\"}\n"
                     "{\"t\":1797415200000,\"event\":\"position\",\"page\":1,\"lat\":52.5,\"lon\":13.4,"
                     "\"satellites\":8,\"fix\":2}\n"
                     "{\"t\":1797415200000,\"event\":\"page_shown\",\"page\":1,\"name\":\"p1\"}\n"
                     "{\"t\":1797415220000,\"event\":\"page_left\",\"page\":1,\"name\":\"p1\",\"via\":\"next\",\"to\":2}\n"
                     "{\"t\":1797415220000,\"event\":\"page_shown\",\"page\":2,\"name\":\"p2\"}\n"
                     "{\"t\":1797415250000,\"event\":\"page_left\",\"page\":2,\"name\":\"p2\",\"via\":\"next\",\"to\":3}\n"
                     "{\"t\":1797415250000,\"event\":\"position\",\"page\":3,\"lat\":52.5,\"lon\":13.4,"
                     "\"satellites\":8,\"fix\":2}\n"
                     "{\"t\":1797415250000,\"event\":\"page_shown\",\"page\":3,\"name\":\"p3\"}\n"
                     "{\"t\":1797415290000,\"event\":\"page_left\",\"page\":3,\"name\":\"p3\",\"via\":\"next\"}\n"
                     "{\"t\":1797415290000,\"event\":\"saved\",\"member\":\"A_1\"}\n")
            .string();
    // Page 1 is shown twice, so pages_shown is 3 for two different pages. The visits last 1, 1 and
    // 2 s: median 1, minimum 1, duration 4. The page left by back counts as a back and the revised
    // answer as a change. The latitude moves by 0.0225 degrees at about 111195 m each, which is
    // 2501.9 m.
    b = folder.Write("collected/B/B_1_20261216T110000Z.jsonl",
                     "{\"paradata\":1,\"device\":\"B\",\"company\":\"PX\",\"survey\":\"DEMO1\",\"member\":\"B_1\","
                     "\"start\":1797418800000}\n"
                     "{\"t\":1797418800000,\"event\":\"started\"}\n"
                     "{\"t\":1797418800000,\"event\":\"position\",\"page\":1,\"lat\":48.1,\"lon\":11.5,"
                     "\"satellites\":6,\"fix\":2}\n"
                     "{\"t\":1797418800000,\"event\":\"page_shown\",\"page\":1,\"name\":\"p1\"}\n"
                     "{\"t\":1797418801000,\"event\":\"page_left\",\"page\":1,\"name\":\"p1\",\"via\":\"next\",\"to\":2}\n"
                     "{\"t\":1797418801000,\"event\":\"page_shown\",\"page\":2,\"name\":\"p2\"}\n"
                     "{\"t\":1797418801500,\"event\":\"answer_changed\",\"page\":2,\"item\":\"N1\",\"name\":\"q\","
                     "\"revised\":true}\n"
                     "{\"t\":1797418802000,\"event\":\"page_left\",\"page\":2,\"name\":\"p2\",\"via\":\"back\",\"to\":1}\n"
                     "{\"t\":1797418802000,\"event\":\"page_shown\",\"page\":1,\"name\":\"p1\"}\n"
                     "{\"t\":1797418804000,\"event\":\"page_left\",\"page\":1,\"name\":\"p1\",\"via\":\"next\"}\n"
                     "{\"t\":1797418804000,\"event\":\"position\",\"page\":1,\"lat\":48.1225,\"lon\":11.5,"
                     "\"satellites\":6,\"fix\":2}\n"
                     "{\"t\":1797418804000,\"event\":\"saved\",\"member\":\"B_1\"}\n")
            .string();
    // The member is empty because the interview was not saved. There is no position event either,
    // so its distance comes out empty and not 0.
    b_cancelled = folder.Write("collected/B/B_cancelled_20261216T120000Z.jsonl",
                               "{\"paradata\":1,\"device\":\"B\",\"company\":\"PX\",\"survey\":\"DEMO1\",\"member\":\"\","
                               "\"start\":1797422400000}\n"
                               "{\"t\":1797422400000,\"event\":\"started\"}\n"
                               "{\"t\":1797422400000,\"event\":\"page_shown\",\"page\":1,\"name\":\"p1\"}\n"
                               "{\"t\":1797422405000,\"event\":\"page_left\",\"page\":1,\"name\":\"p1\","
                               "\"via\":\"cancel\"}\n"
                               "{\"t\":1797422405000,\"event\":\"cancelled\"}\n")
                      .string();
  }
  // The folder above the device folders, so that passing it also tests the search through
  // subfolders.
  std::string Folder() const { return (folder.path() / "collected").string(); }
};

TEST(ParadataCommand, OneRowPerInterviewOfEveryDeviceWithTheSpeedingFlag) {
  Logs logs;
  // The limit is in seconds and is held against the median page time: B_1 with 1 is below 3 and
  // flagged, while A_1 with 30 and the cancelled interview with 5 are not.
  auto run = RunPxsurvey({"paradata", logs.Folder(), "--speeding", "3"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Compares the whole output, so the order of rows counts too: device A, then B_1 before
  // B_cancelled. In the last row the two commas after the survey enclose the empty member, and the
  // two near the end the missing distance.
  EXPECT_EQ(run.out, std::string(kHeader) + logs.a +
                         ",A,DEMO1,A_1,saved,2026-12-16T10:00:00Z,90,3,30,20,0,0,0,0,0,0\n" + logs.b +
                         ",B,DEMO1,B_1,saved,2026-12-16T11:00:00Z,4,3,1,1,1,0,1,0,2501.9,1\n" + logs.b_cancelled +
                         ",B,DEMO1,,cancelled,2026-12-16T12:00:00Z,5,1,5,5,0,0,0,0,,0\n");
}

TEST(ParadataCommand, JsonRowsAndNoFlagWithoutALimit) {
  Logs logs;
  // Passes a single log and not a folder, so the list has exactly one entry.
  auto run = RunPxsurvey({"paradata", logs.b, "--format", "json"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_THAT(run.out, StartsWith("[\n  {\"file\": \"" + logs.b + "\", \"device\": \"B\""));
  EXPECT_THAT(run.out, HasSubstr("\"median_page\": 1, \"min_page\": 1, \"backs\": 1"));
  // Without --speeding nothing was judged, so the flag is null; 0 would mean judged and found not
  // too fast.
  EXPECT_THAT(run.out, HasSubstr("\"distance\": 2501.9, \"speeding\": null}\n]\n"));
}

TEST(ParadataCommand, ADamagedLineIsNamedWhileTheOtherFilesAreStillRead) {
  Logs logs;
  const std::string damaged =
      logs.folder
          .Write("collected/C/C_1_20261216T130000Z.jsonl",
                 "{\"paradata\":1,\"device\":\"C\",\"start\":1797426000000}\n"
                 "{\"t\":1797426000000,\"event\":\"started\"}\n"
                 "{\"t\":1797426000000,\"event\":\"page_sho\n"
                 "{\"t\":1797426009000,\"event\":\"saved\",\"member\":\"C_1\"}\n")
          .string();
  // Opening a named pipe for reading normally blocks until someone writes to it, and nobody does
  // here. It lies inside the searched folder and is also named directly, so the command has to
  // check the kind of file before it opens it.
  const std::string fifo = (logs.folder.path() / "collected" / "pipe.jsonl").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto run = RunPxsurvey({"paradata", logs.Folder(), (logs.folder.path() / "nowhere").string(), fifo});
  // One bad input is enough for exit code 2, although the rows of the good logs are still printed.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_THAT(run.err, HasSubstr(fifo + ": it is not a regular file")) << "told, never waited on";
  EXPECT_THAT(run.err, HasSubstr("pxsurvey paradata: " + damaged + ", line 3: unterminated string\n"));
  EXPECT_THAT(run.err, HasSubstr("nowhere"));
  EXPECT_THAT(run.out, HasSubstr(",A,DEMO1,A_1,saved,"));
  EXPECT_THAT(run.out, HasSubstr(",B,DEMO1,B_1,saved,"));
  EXPECT_THAT(run.out, HasSubstr(",B,DEMO1,,cancelled,"));
  // Device C gets no row at all, even though its saved event stands on a readable line: a damaged
  // log is left out as a whole.
  EXPECT_THAT(run.out, Not(HasSubstr(",C,")));
}

TEST(ParadataCommand, BadUsageSaysHow) {
  // The first element spells out its type so that the braced list has one to deduce; the others
  // follow it. The cases are no path, an unknown format, a limit of 0, a limit that is not a
  // number and an unknown option.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"paradata"}, {"paradata", "x", "--format", "xml"}, {"paradata", "x", "--speeding", "0"},
        {"paradata", "x", "--speeding", "fast"}, {"paradata", "x", "--bogus"}}) {
    auto run = RunPxsurvey(args);
    EXPECT_EQ(run.exit_code, 2) << args.back();
    EXPECT_THAT(run.err, HasSubstr("usage: pxsurvey paradata PATH..."));
  }
}

}  // namespace
}  // namespace px
