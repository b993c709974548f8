// A virtual X display of a given size and density for tests that start the
// program on a real window system. The server picks a free display number and
// tells it through a pipe; it ends with this object (or with the test program).
#ifndef PXVIEW_TESTS_TESTING_XVFB_DISPLAY_H_
#define PXVIEW_TESTS_TESTING_XVFB_DISPLAY_H_

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "testing/find_program.h"

namespace px::testing {

class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  ~XvfbDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Starts the server with one screen; false (see error()) when it cannot.
  bool Start(int width, int height, int dpi) {
    const std::string program = FindProgram("Xvfb");
    if (program.empty()) return Fail("Xvfb is not installed (make deps installs it)");
    int fds[2];
    if (pipe(fds) != 0) return Fail("no pipe");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string density = std::to_string(dpi);
    const std::string fd = std::to_string(fds[1]);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      close(fds[0]);
      execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi",
            density.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      return Fail("cannot start Xvfb");
    }
    // The display number comes as one line once the server accepts clients.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return Fail("Xvfb did not come up within 15 s");
    display_ = ":" + number;
    return true;
  }

  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }

  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_XVFB_DISPLAY_H_
