// pxsurvey run killed without warning just before each step of saving an
// interview that changes a file (a flush, rename, link, removal or chmod),
// counted from the moment the new upload file is begun; then the back office
// collects the upload file and the next run resumes what the journal holds:
// the interview reaches the back office exactly once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "document/interview_journal.h"
#include "platform/text.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::RunPxsurvey;

constexpr char kInterview[] = "next\ntype N22 Anna\nnext\nnext\n";
constexpr char kFirstClock[] = "2026-12-16T10:00:00Z";
constexpr char kFirstStart[] = ",1797415200000,";  // aufrufzeit of the interview killed while saving
constexpr char kLaterClock[] = "2026-12-16T11:00:00Z";
constexpr int kMostSteps = 60;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class RunSaveKill : public ::testing::Test {
 protected:
  void SetUp() override {
    survey_ = (folder_.path() / "interview.csv").string();
    fs::copy_file(fs::path(PX_TEST_DATA_DIR) / "document" / "interview.csv", survey_);
  }
  std::string root() const { return (folder_.path() / "root").string(); }
  std::string upload() const { return root() + "/dont_delete/upload.txt"; }
  testing::PxsurveyRun Run(const std::string& scenario, const char* clock,
                           const std::map<std::string, std::optional<std::string>>& env = {}) {
    return RunPxsurvey({"run", survey_, "--scenario", folder_.Write("s.txt", scenario).string(), "--settings",
                        settings_, "--workroot", root(), "--clock", clock, "--resume", "yes"},
                       env, 120);
  }
  // A work root of its own for the next attempt.
  void FreshRoot() {
    fs::remove_all(root());
    settings_ = folder_.Write("settings.ini", "[DATA]\ndeviceID=00A1B2\n").string();
  }
  // Runs the first interview, killed before its `step`-th change of a file
  // counted from the first file created whose path holds `arm`; the steps
  // go to `log`. False when the run got past the last step (and saved).
  bool KilledAt(int step, const char* arm, const fs::path& log) {
    auto run = Run(kInterview, kFirstClock,
                   {{"LD_PRELOAD", PX_KILL_AT_STEP_LIBRARY},
                    {"PX_KILL_ARM", arm},
                    {"PX_KILL_AT", std::to_string(step)},
                    {"PX_KILL_LOG", log.string()},
                    {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
    if (run.exit_code == -1) return true;
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("saved 00A1B2_1\n"));
    return false;
  }
  std::string Exported(const std::string& path) {
    if (!fs::exists(path)) return "";
    auto run = RunPxsurvey({"export", path, "--format", "csv"});
    EXPECT_EQ(run.exit_code, 0) << path << ": " << run.err;
    return run.out;
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing::TempFolder folder_;
  std::string survey_;
  std::string settings_;
};

TEST_F(RunSaveKill, KilledBeforeAnyStepOfTheSaveThenCollectedTheInterviewArrivesOnce) {
  int steps = 0;
  for (int step = 1; step <= kMostSteps; ++step) {
    FreshRoot();
    // The upload file exists before the run, so the first temporary file
    // beside it is the save's.
    ASSERT_EQ(RunPxsurvey({"check", survey_, "--settings", settings_, "--workroot", root()}).exit_code, 0);
    const fs::path log = folder_.path() / ("steps" + std::to_string(step) + ".log");
    const bool killed = KilledAt(step, "/dont_delete/upload.txt", log);
    SCOPED_TRACE("killed at step " + std::to_string(step) + ":\n" + Read(log));
    if (!killed) break;  // past the last step: the save ran to its end
    steps = step;

    // The back office takes whatever upload file there is.
    const std::string collected = (folder_.path() / ("collected" + std::to_string(step))).string();
    if (fs::exists(upload())) fs::rename(upload(), collected);
    // A resumed interview is on its last page and is saved by this Next; a
    // new one (the journal put aside) only moves to its second page.
    auto resumed = Run("next\n", kLaterClock);
    ASSERT_EQ(resumed.exit_code, 0) << resumed.out << resumed.err;

    const std::string both = Exported(collected) + Exported(upload());
    EXPECT_EQ(Count(both, kFirstStart), 1u) << resumed.out << both;
    EXPECT_EQ(Count(both, ",N22,") , Count(both, kFirstStart)) << both;
  }
  EXPECT_GE(steps, 5) << "the save was never killed: is the preload library working?";
}

// The interview of interview.csv from the page a resumed run shows: Welcome
// (0), Name (1) or Goodbye (2); without a journal it starts again.
std::string InterviewFrom(int page) {
  const std::string steps = kInterview;
  return page <= 0 ? steps : steps.substr(steps.find(page == 1 ? "type" : "next\nnext\n") + (page == 1 ? 0 : 5));
}

TEST_F(RunSaveKill, KilledBeforeAnyStepOfAnyJournalWriteTheInterviewArrivesOnceWithItsAnswer) {
  int steps = 0;
  for (int step = 1; step <= kMostSteps; ++step) {
    FreshRoot();
    const fs::path log = folder_.path() / ("journal" + std::to_string(step) + ".log");
    const bool killed = KilledAt(step, "/PX_WORK/interview.journal", log);
    SCOPED_TRACE("killed at step " + std::to_string(step) + ":\n" + Read(log));
    if (!killed) break;  // past the last step: the interview was saved
    steps = step;

    // The next start goes on from wherever the journal stands, or starts
    // the interview again when it never became durable.
    InterviewJournal journal;
    std::u16string problem;
    const JournalState state = ReadJournal(fs::path(root()) / "PX_WORK" / "interview.journal", &journal, &problem);
    ASSERT_NE(state, JournalState::kDamaged) << Utf16ToUtf8(problem);
    const std::string before = Exported(upload());
    std::string rest;
    if (state == JournalState::kRead) {
      rest = InterviewFrom(journal.history.back());
    } else if (Count(before, ",N22,") == 0) {
      rest = InterviewFrom(0);
    }
    auto resumed = Run(rest, kLaterClock);
    ASSERT_EQ(resumed.exit_code, 0) << resumed.out << resumed.err;

    const std::string exported = Exported(upload());
    EXPECT_EQ(Count(exported, ",N22,00A1B2_1,Anna\n"), 1u) << resumed.out << exported;
    EXPECT_EQ(Count(exported, "00A1B2_2"), 0u) << exported;
    if (state == JournalState::kRead) {
      EXPECT_EQ(Count(exported, kFirstStart), 1u) << exported;
    }
  }
  EXPECT_GE(steps, 6) << "no journal write was killed: is the preload library working?";
}

}  // namespace
}  // namespace px
