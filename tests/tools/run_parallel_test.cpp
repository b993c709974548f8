// Many pxsurvey runs started at once on one work root, as two programs on one
// device would be: each waits for the work root in turn, so every interview
// reported saved is in the upload file exactly once and the file reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

// POSIX leaves this declaration to the program. It must stand outside namespace px, or it would
// name a different variable.
extern char** environ;

namespace px {
namespace {

namespace fs = std::filesystem;
using testing::RunPxsurvey;

constexpr int kRuns = 10;

// Two interviews of the three-page survey.
constexpr char kScenario[] =
    "next\ntype N22 Anna\nnext\nnext\n"
    "open {survey}\nnext\ntype N22 Ben\nnext\nnext\n";

// Returns the ids in output order and keeps duplicates, so an id reported twice still counts
// twice: "saved 00A1B2_1" gives "00A1B2_1".
std::vector<std::string> SavedIds(const std::string& out) {
  std::vector<std::string> ids;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("saved ", 0) == 0) ids.push_back(line.substr(6));
  }
  return ids;
}

TEST(RunParallel, RunsOnOneWorkRootSaveEveryInterviewExactlyOnce) {
  testing::TempFolder folder;
  const std::string survey = (folder.path() / "interview.csv").string();
  fs::copy_file(fs::path(PX_TEST_DATA_DIR) / "document" / "interview.csv", survey);
  std::string scenario = kScenario;
  // The path is known only at run time; 8 is the length of "{survey}".
  scenario.replace(scenario.find("{survey}"), 8, survey);
  const std::string scenario_path = folder.Write("s.txt", scenario).string();
  const std::string settings = folder.Write("settings.ini", "[DATA]\ndeviceID=00A1B2\n").string();
  const std::string root = (folder.path() / "root").string();
  const std::string binary = std::string(PX_BINARY_DIR) + "/pxsurvey";

  // All started before any is waited for.
  std::vector<pid_t> pids;
  for (int i = 0; i < kRuns; ++i) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (folder.path() / ("out" + std::to_string(i))).string();
    const std::string err = (folder.path() / ("err" + std::to_string(i))).string();
    // Output goes to files, not pipes, so no child can block on a full pipe while the test waits
    // for another one.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Device id and clock are the same for every run, so the interviews are told apart by member
    // id.
    std::vector<std::string> args = {binary,     "run",      survey, "--scenario", scenario_path, "--settings",
                                     settings,   "--workroot", root,  "--clock",   "2026-12-16T10:00:00Z"};
    // argv only points into args, so args must stay unchanged until the spawn call returns; the
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number directly, 0 on success, and does not wait for the child
    // to finish.
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    pids.push_back(pid);
  }
  std::vector<std::string> saved;
  for (int i = 0; i < kRuns; ++i) {
    int status = 0;
    // Waiting in start order loses nothing: a child that ended earlier keeps its status until it
    // is collected here. Its output file is read only afterwards, when it is complete.
    ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
    std::ifstream out(folder.path() / ("out" + std::to_string(i)));
    std::ostringstream text;
    text << out.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << i << ":\n" << text.str();
    for (const std::string& id : SavedIds(text.str())) saved.push_back(id);
  }
  // Two interviews per run, so 10 runs must report 20.
  EXPECT_EQ(saved.size(), 2u * kRuns);

  auto exported = RunPxsurvey({"export", root + "/dont_delete/upload.txt", "--format", "csv"});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  std::map<std::string, int> in_file;  // member id -> time records
  std::istringstream lines(exported.out);
  for (std::string line; std::getline(lines, line);) {
    // Time records: company_id,survey_id,member_id,aufrufzeit,dauer
    if (line.rfind("C1,S1,", 0) == 0) {
      // Skips the 6 characters of "C1,S1,"; what precedes the next comma is the member id.
      const std::string rest = line.substr(6);
      ++in_file[rest.substr(0, rest.find(','))];
    }
  }
  // Must come before the loop below, where in_file[id] would add a missing id with count 0 and
  // change the size. As map keys are distinct, equal sizes also show that no two runs reported the
  // same id.
  EXPECT_EQ(in_file.size(), saved.size());
  for (const std::string& id : saved) EXPECT_EQ(in_file[id], 1) << id;
}

}  // namespace
}  // namespace px
