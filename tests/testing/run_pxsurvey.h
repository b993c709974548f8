// Runs the built pxsurvey binary as a survey author would, for end-to-end
// tests of the tool: arguments are passed as they are (no shell), chosen
// environment variables set or removed, stdout and stderr captured.
#ifndef PXVIEW_TESTS_TESTING_RUN_PXSURVEY_H_
#define PXVIEW_TESTS_TESTING_RUN_PXSURVEY_H_

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace px::testing {

struct PxsurveyRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// `env` entries set a variable, or remove it when their value is nullopt. A
// run still going after `limit_seconds` (0: no limit) is ended by SIGALRM
// and has exit code -1, as has any run a signal ended.
inline PxsurveyRun RunPxsurvey(const std::vector<std::string>& args,
                               const std::map<std::string, std::optional<std::string>>& env = {},
                               unsigned limit_seconds = 0) {
  TempFolder capture;
  std::string out_path = (capture.path() / "out").string();
  std::string err_path = (capture.path() / "err").string();
  std::string binary = std::string(PX_BINARY_DIR) + "/pxsurvey";
  pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : env) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    dup2(out, 1);
    dup2(err, 2);
    dup2(in, 0);
    if (limit_seconds > 0) alarm(limit_seconds);  // kept across exec
    std::vector<char*> argv{binary.data()};
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  PxsurveyRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  auto slurp = [](const std::string& path) {
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
  };
  run.out = slurp(out_path);
  run.err = slurp(err_path);
  return run;
}

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_RUN_PXSURVEY_H_
