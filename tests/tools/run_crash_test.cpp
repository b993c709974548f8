// pxsurvey run killed without warning (SIGKILL, as a crash or an empty
// battery ends the program) at random moments of an interview, then started
// again with --resume: the interview lands in the upload file exactly once,
// with its answers, its member id and its original start time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "document/interview_journal.h"
#include "platform/text.h"
#include "testing/demo_survey.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using ::testing::HasSubstr;
using testing::RunPxsurvey;

// The demo interview page by page (pages 1 to 11 follow each other); each
// group ends with the Next that leaves its page.
const std::vector<std::string> kPageSteps = {
    "next\n",
    "next\n",
    "check N303\nnext\n",
    "check N402\ncheck N405\ntype N451 Kaffee\nnext\n",
    "type N502 3\nnext\n",
    "type N602 Mehr Vollkorn\\nbitte\nnext\n",
    "check N715\ncheck N720\ncheck N725\nnext\n",
    "clock\nnext\n",
    "photo N903\nnext\n",
    "record Sprachnotiz\nwait 2\nrecord Sprachnotiz\nnext\n",
    "next\n",
};
constexpr char kClock[] = "2026-12-16T10:00:00Z";
constexpr char kTimeRecord[] = "PX,DEMO1,00A1B2_1,1797415200000,";

std::string StepsFrom(size_t page_index) {
  std::string steps;
  for (size_t i = page_index; i < kPageSteps.size(); ++i) steps += kPageSteps[i];
  return steps;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class RunCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    survey_ = folder_.Write("demo.csv", testing::DemoSurveyBytes()).string();
    settings_ = folder_.Write("settings.ini", "[DATA]\ndeviceID=00A1B2\nbutton_back=1\nbutton_cancel=1\n").string();
    std::filesystem::remove_all(root());
  }
  std::string root() const { return (folder_.path() / "root").string(); }
  std::vector<std::string> Args(const std::string& scenario, const char* resume) {
    return {"run",        survey_, "--scenario", folder_.Write("s.txt", scenario).string(), "--settings",
            settings_,    "--workroot", root(),  "--clock",   kClock,   "--resume", resume};
  }
  // Starts the whole interview and kills it after `lines` lines of output
  // and `delay_us` more microseconds.
  void RunAndKill(int lines, int delay_us) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::vector<std::string> args = Args(StepsFrom(0), "yes");
    std::string binary = std::string(PX_BINARY_DIR) + "/pxsurvey";
    pid_t pid = fork();
    if (pid == 0) {
      setenv("PXVIEW_SCREEN", "240x320@96", 1);
      dup2(out[1], 1);
      close(out[0]);
      std::vector<char*> argv{binary.data()};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    FILE* reader = fdopen(out[0], "r");
    char line[512];
    for (int seen = 0; seen < lines && std::fgets(line, sizeof line, reader); ++seen) {
    }
    usleep(delay_us);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::fclose(reader);
  }
  std::string Exported() {
    return RunPxsurvey({"export", root() + "/dont_delete/upload.txt", "--format", "csv"}).out;
  }

  testing::TempFolder folder_;
  std::string survey_;
  std::string settings_;
};

TEST_F(RunCrash, KilledInterviewsResumeIntoTheUploadFileExactlyOnce) {
  std::mt19937 random(20261216);
  for (int run = 0; run < 12; ++run) {
    SetUp();
    const int lines = std::uniform_int_distribution<int>(0, 16)(random);
    const int delay_us = std::uniform_int_distribution<int>(0, 30000)(random);
    SCOPED_TRACE("run " + std::to_string(run) + ": killed after " + std::to_string(lines) + " lines + " +
                 std::to_string(delay_us) + " us");
    RunAndKill(lines, delay_us);

    // The rest of the scenario starts on the page the journal was on; with
    // no journal the interview is either saved already or starts again.
    std::string rest;
    InterviewJournal journal;
    std::u16string problem;
    const auto state = ReadJournal(folder_.path() / "root" / "PX_WORK" / "interview.journal", &journal, &problem);
    ASSERT_NE(state, JournalState::kDamaged) << Utf16ToUtf8(problem);
    if (state == JournalState::kRead) {
      rest = StepsFrom(static_cast<size_t>(journal.history.back()));
    } else if (Count(Exported(), kTimeRecord) == 0) {
      rest = StepsFrom(0);
    }
    auto resumed = RunPxsurvey(Args(rest, "yes"), {{"PXVIEW_SCREEN", "240x320@96"}});
    ASSERT_EQ(resumed.exit_code, 0) << resumed.err << resumed.out;

    const std::string exported = Exported();
    EXPECT_EQ(Count(exported, kTimeRecord), 1u) << exported;
    EXPECT_EQ(Count(exported, "00A1B2_2"), 0u) << exported;
    for (const char* row : {"DEMO1,PX,N303,00A1B2_1,1\n", "DEMO1,PX,N451,00A1B2_1,Kaffee\n",
                            "DEMO1,PX,N502,00A1B2_1,3\n", "DEMO1,PX,N602,00A1B2_1,Mehr Vollkorn<br>bitte\n",
                            "DEMO1,PX,N725,00A1B2_1,1\n"}) {
      EXPECT_THAT(exported, HasSubstr(row));
    }
  }
}

TEST_F(RunCrash, DeclinedResumeLeavesTheUploadFileAndKeepsTheJournalAside) {
  auto first = RunPxsurvey(Args(StepsFrom(0).substr(0, StepsFrom(0).size() - StepsFrom(4).size()), "yes"),
                           {{"PXVIEW_SCREEN", "240x320@96"}});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const std::string before = Exported();
  auto declined = RunPxsurvey(Args("", "no"), {{"PXVIEW_SCREEN", "240x320@96"}});
  ASSERT_EQ(declined.exit_code, 0) << declined.err;
  EXPECT_THAT(declined.out, HasSubstr("[Unterbrochenes Interview] Unterbrochenes Interview fortsetzen?\npage 1 Willkommen\n"));
  EXPECT_EQ(Exported(), before);
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "root" / "PX_WORK" / "discarded" / "interview.journal"));
}

}  // namespace
}  // namespace px
