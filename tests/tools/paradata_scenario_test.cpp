// A demo interview played through pxsurvey run with a back, a refused page, a
// changed answer and a photo, killed without warning (SIGKILL) while its
// receiver waits for a fix, then resumed with one: it ends with one paradata
// file whose events tell that story in order, at the virtual clock's times,
// and pxsurvey paradata reads it.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text.h"
#include "results/paradata_json.h"
#include "testing/demo_survey.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using ::testing::HasSubstr;
using testing::RunPxsurvey;

// Plays demo interviews through the real binary and checks the paradata logs they leave. The first
// test starts a run against SilentGpsd, kills it at a known output line with RunUntilAndKill,
// resumes it in the same work root and compares the log, one Brief line per event, with the
// expected story. The second joins two finished interviews to a dataset. Times can be compared
// exactly because --clock sets the start and each scenario command moves the clock by one second.
constexpr int64_t kStart = 1797415200000;         // 2026-12-16T10:00:00Z
constexpr int64_t kResumedAt = kStart + 1800000;  // half an hour later

// Up to the voice recording page, where the run waits (real time) for a fix
// that never comes and is killed.
constexpr char kBeforeCrash[] =
    "next\n"             // 1: to Laden
    "next\n"             // 2: to Haeufigkeit
    "next\n"             // 3: refused, no option chosen
    "check N303\n"       // 4
    "next\n"             // 5: to Produkte
    "back\n"             // 6: back to Haeufigkeit
    "check N304\n"       // 7: another option
    "next\n"             // 8: to Produkte
    "check N402\n"       // 9
    "next\n"             // 10: to Haushalt
    "type N502 3\n"      // 11
    "next\n"             // 12: to Anregungen
    "next\n"             // 13: to Zufriedenheit
    "check N715\n"       // 14
    "check N720\n"       // 15
    "check N725\n"       // 16
    "next\n"             // 17: to Wartezeit
    "next\n"             // 18: to Schaufenster
    "photo N903\n"       // 19
    "next\n"             // 20: to Kommentar
    "wait-gps 120\n";
// The numbers are virtual seconds after the resume. The first record starts the recording at 1,
// the wait ends at 2 + 2 = 4, and the second record stops it at 5.
constexpr char kAfterResume[] =
    "record Sprachnotiz\n"  // 1
    "wait 2\n"              // 2 (+2)
    "record Sprachnotiz\n"  // 5
    "next\n"                // 6: to Ende
    "next\n";               // 7: saved

// A TCP port that accepts connections and says nothing: a receiver without a fix.
class SilentGpsd {
 public:
  // The zeroed address asks for port 0, so the system picks a free one and getsockname reads it
  // back. If any step fails, port_ stays 0, which the test checks before it goes on.
  SilentGpsd() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // There is no accept call anywhere: the system completes connections from the listen queue by
    // itself, so the client connects and then hears nothing.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd_, 4) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~SilentGpsd() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Turns an event into one line of the expected story. Fields that are zero or empty are left out,
// so every kind of event can share this code.
std::string Brief(const ParadataEvent& e) {
  // Seconds count from the resume for events at or after it and from the start for earlier ones:
  // kStart + 5000 gives +5, kResumedAt + 6000 gives R+6.
  const int64_t seconds = (e.time - (e.time >= kResumedAt ? kResumedAt : kStart)) / 1000;
  std::string line = (e.time >= kResumedAt ? "R+" : "+") + std::to_string(seconds) + " " + ParadataEventName(e.kind);
  if (e.page) line += " " + std::to_string(e.page);
  if (!e.how.empty()) line += " " + Utf16ToUtf8(e.how);
  if (e.to) line += " " + std::to_string(e.to);
  if (!e.item.empty()) line += " " + Utf16ToUtf8(e.item) + (e.revised ? " revised" : "");
  if (!e.text.empty()) line += " " + Utf16ToUtf8(e.text);
  // to_string writes six decimals, so 48.117300 is cut to its first seven characters, 48.1173.
  if (e.kind == ParadataEventKind::kPosition) line += " " + std::to_string(e.latitude).substr(0, 7);
  return line;
}

// Fixture with a temporary folder for each test, holding the survey, the settings and the work
// root that a killed run and its resumed one have in common.
class ParadataScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    survey_ = folder_.Write("demo.csv", testing::DemoSurveyBytes()).string();
    // The device id becomes the first part of member ids and log names, as in 00A1B2_1.
    settings_ = folder_
                    .Write("settings.ini",
                           "[DATA]\ndeviceID=00A1B2\nbutton_back=1\nbutton_cancel=1\nparadata_position=1\n")
                    .string();
  }
  std::string root() const { return (folder_.path() / "root").string(); }
  // Survey, settings and work root are the same in every call; just the scenario and the clock
  // differ. This is what lets the second run find the interview the first one left.
  std::vector<std::string> Args(const std::string& name, const std::string& scenario, const char* clock) {
    return {"run",        survey_, "--scenario", folder_.Write(name, scenario).string(), "--settings", settings_,
            "--workroot", root(),  "--clock",    clock};
  }

  // Runs the scenario until the line `until` appears on its output, then
  // kills it. The output up to there.
  std::string RunUntilAndKill(const std::vector<std::string>& args, const std::string& until, int gpsd_port) {
    int out[2];
    if (pipe(out) != 0) return "";
    const std::string binary = std::string(PX_BINARY_DIR) + "/pxsurvey";
    const std::string gpsd = "127.0.0.1:" + std::to_string(gpsd_port);
    pid_t pid = fork();
    if (pid == 0) {
      // Set in the child, after the fork, so the environment of the test process stays as it was.
      setenv("PXVIEW_SCREEN", "240x320@96", 1);
      setenv("PXVIEW_GPSD", gpsd.c_str(), 1);
      dup2(out[1], 1);
      close(out[0]);
      // execv wants pointers to writable text and a null at the end. The copies must stay alive
      // and unchanged while argv points into them.
      std::vector<std::string> copies = args;
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      // Reached only if execv fails. _exit leaves out the exit handlers and buffered output the
      // child inherited from the test process.
      _exit(127);
    }
    // While the parent held its own write end open, fgets would never see the end of the output,
    // and a run that stopped early would hang the test.
    close(out[1]);
    FILE* reader = fdopen(out[0], "r");
    std::string seen;
    char line[512];
    while (std::fgets(line, sizeof line, reader)) {
      seen += line;
      // fgets keeps the line break, so the text waited for must be a whole line with its break.
      if (until == line) break;
    }
    // SIGKILL cannot be caught, so the program gets no chance to save or tidy up.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Closed after the child is gone: closing the pipe earlier could end the child by SIGPIPE,
    // which the check below would take for the kill.
    std::fclose(reader);
    // If the child had already exited, the kill has no effect and the status still tells of a
    // normal exit, so a scenario that did not wait is noticed.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended by itself:\n" << seen;
    return seen;
  }

  std::vector<std::filesystem::path> ParadataFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code a missing folder gives an empty list and no exception. The first test
    // needs that, as it looks before any log has been saved.
    for (const auto& e : std::filesystem::directory_iterator(root() + "/dont_delete/paradata", ec)) {
      files.push_back(e.path());
    }
    return files;
  }

  testing::TempFolder folder_;
  std::string survey_;
  std::string settings_;
};

TEST_F(ParadataScenario, AKilledAndResumedInterviewEndsWithOneLogThatTellsItsStory) {
  SilentGpsd gpsd;
  ASSERT_NE(gpsd.port(), 0);
  // This line is printed when the last next has been carried out, so the kill comes as the run
  // goes on to wait for its fix.
  const std::string before =
      RunUntilAndKill(Args("s1.txt", kBeforeCrash, "2026-12-16T10:00:00Z"), "page 10 Kommentar\n", gpsd.port());
  ASSERT_THAT(before, HasSubstr("page 10 Kommentar\n"));
  EXPECT_TRUE(ParadataFiles().empty()) << "no log before the interview is saved";

  std::vector<std::string> resumed_args = Args("s2.txt", kAfterResume, "2026-12-16T10:30:00Z");
  // The fix now comes from the command line and not from the silent receiver, so the position
  // events can be known in advance.
  resumed_args.insert(resumed_args.end(), {"--resume", "yes", "--gps", "48.1173,11.516667,7,2"});
  auto resumed = RunPxsurvey(resumed_args, {{"PXVIEW_SCREEN", "240x320@96"}});
  ASSERT_EQ(resumed.exit_code, 0) << resumed.err << resumed.out;
  ASSERT_THAT(resumed.out, HasSubstr("saved 00A1B2_1\n"));

  const std::vector<std::filesystem::path> files = ParadataFiles();
  ASSERT_EQ(files.size(), 1u);
  // The name carries the time the interview began, 10:00, and not that of the resume half an hour
  // later.
  EXPECT_EQ(files[0].filename(), "00A1B2_1_20261216T100000Z.jsonl");
  std::ifstream in(files[0], std::ios::binary);
  ParadataFile log;
  // Reads the log with the program's own reader, so the header and every event must be well formed
  // before the story is compared.
  const Status read = ReadParadataFile(in, TextFromPath(files[0]), &log);
  ASSERT_TRUE(read.ok()) << Utf16ToUtf8(read.ToText());
  EXPECT_EQ(log.header.member, u"00A1B2_1");
  EXPECT_EQ(log.header.start, kStart);
  EXPECT_TRUE(log.header.positions);
  std::vector<std::string> story;
  for (const ParadataEvent& e : log.events) story.push_back(Brief(e));
  // Answers are logged when the page is left, not when the option is ticked: check N303 runs at
  // second 4, but its event stands at +5 just before page_left. On the second visit N303 is marked
  // revised because it had been answered before, while N304 is answered for the first time.
  const std::vector<std::string> expected = {
      "+0 started",
      "+0 page_shown 1",
      "+1 page_left 1 next 2",
      "+1 page_shown 2",
      "+2 page_left 2 next 3",
      "+2 page_shown 3",
      "+3 refused 3 Zu wenig Optionen gewählt!",
      "+5 answer_changed 3 N303",
      "+5 page_left 3 next 4",
      "+5 page_shown 4",
      "+6 page_left 4 back 3",
      "+6 page_shown 3",
      "+8 answer_changed 3 N303 revised",
      "+8 answer_changed 3 N304",
      "+8 page_left 3 next 4",
      "+8 page_shown 4",
      "+10 answer_changed 4 N402",
      "+10 page_left 4 next 5",
      "+10 page_shown 5",
      "+12 answer_changed 5 N502",
      "+12 page_left 5 next 6",
      "+12 page_shown 6",
      "+13 page_left 6 next 7",
      "+13 page_shown 7",
      "+17 answer_changed 7 N715",
      "+17 answer_changed 7 N720",
      "+17 answer_changed 7 N725",
      "+17 page_left 7 next 8",
      "+17 page_shown 8",
      "+18 page_left 8 next 9",
      "+18 page_shown 9",
      "+19 capture_started 9 photo N903",
      "+19 capture_stopped 9 photo N903",
      "+20 answer_changed 9 N903",
      "+20 page_left 9 next 10",
      "+20 page_shown 10",
      "R+0 resumed",
      "R+0 position 10 48.1173",
      "R+0 page_shown 10",
      "R+1 capture_started 10 voice N923",
      "R+5 capture_stopped 10 voice N923",
      "R+6 answer_changed 10 N923",
      "R+6 page_left 10 next 11",
      "R+6 position 11 48.1173",
      "R+6 page_shown 11",
      "R+7 page_left 11 next",
      "R+7 saved 00A1B2_1",
  };
  EXPECT_EQ(story, expected);

  // The duration of 1807 s runs from the first start to the save: 1800 s up to the resume and 7 s
  // after it, so the break is included.
  auto summary = RunPxsurvey({"paradata", files[0].string(), "--speeding", "2"});
  ASSERT_EQ(summary.exit_code, 0) << summary.err;
  // 14 pages shown; 12 visits of a known length (the one the kill broke off
  // has none) with a median of 2 s: not below 2; the fix did not move.
  EXPECT_THAT(summary.out, HasSubstr(",00A1B2,DEMO1,00A1B2_1,saved,2026-12-16T10:00:00Z,1807,14,2,1,1,1,1,1,0,0\n"))
      << "one back, one refusal, one answer given again, one resume";
}

// Plays the demo interview twice in one run and checks that each log finds its own row in the
// dataset.
TEST_F(ParadataScenario, TheDatasetJoinsTheFiguresToTheirInterviews) {
  const std::string scenario = std::string(testing::kDemoInterview) + "open " + survey_ + "\n" +
                               testing::kDemoInterview;
  auto run = RunPxsurvey(Args("s.txt", scenario, "2026-12-16T10:00:00Z"), {{"PXVIEW_SCREEN", "240x320@96"}});
  ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  // One log for each saved interview; the join below is told to expect both.
  ASSERT_EQ(ParadataFiles().size(), 2u);
  const std::string out = (folder_.path() / "dataset.csv").string();
  auto dataset = RunPxsurvey({"dataset", survey_, root() + "/dont_delete/upload.txt", "--out", out, "--paradata",
                              root() + "/dont_delete/paradata"});
  ASSERT_EQ(dataset.exit_code, 0) << dataset.err << dataset.out;
  EXPECT_THAT(dataset.out, HasSubstr("paradata joined to 2 interviews (2 logs read, 0 damaged, 0 without their "
                                     "interview)\n"));
  std::string csv;
  std::ifstream in(out, std::ios::binary);
  csv.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Everything up to the first line break is the header, which must now hold the paradata columns
  // as well.
  const std::string header = csv.substr(0, csv.find('\n'));
  EXPECT_THAT(header, HasSubstr(",paradata_file,paradata_ended,paradata_duration,paradata_pages_shown,"));
  // Both interviews: 13 pages shown, one back, two refusals, no answer given again.
  EXPECT_THAT(csv, HasSubstr("00A1B2_1_20261216T100000Z.jsonl,saved,34,13,"));
  // The first interview takes 34 s and the open command one more, so the second starts at 10:00:35
  // and its log is named after that time.
  EXPECT_THAT(csv, HasSubstr("00A1B2_2_20261216T100035Z.jsonl,saved,34,13,"));
}

}  // namespace
}  // namespace px
