#include "installer/detached_process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace px {
namespace {

// Only async-signal-safe calls from here on: the starter may have threads.
void CloseInheritedOnExec() {
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  // Kernels before 5.11 lack the flag: mark each descriptor instead.
  rlimit limit{};
  const int last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? static_cast<int>(limit.rlim_cur)
                                                                                     : 65536;
  for (int fd = 3; fd < last; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void ReportAndExit(int fd, int error) {
  ssize_t written = ::write(fd, &error, sizeof error);
  (void)written;
  ::_exit(127);
}

}  // namespace

bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments, int* error) {
  auto fail = [error](int e) {
    if (error) *error = e;
    return false;
  };
  // A relative path would be found from wherever the starter happens to be.
  if (!program.is_absolute()) return fail(ENOENT);

  // Everything the child needs is built before the fork.
  std::string path = program.native();
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv{path.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The child writes errno here when exec fails; a successful exec closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return fail(errno);
  const pid_t middle = ::fork();
  if (middle < 0) {
    const int e = errno;
    ::close(report[0]);
    ::close(report[1]);
    return fail(e);
  }
  if (middle == 0) {
    // The middle process ends at once, so the program is nobody's child to
    // reap; its own session keeps it out of the starter's terminal and job.
    ::setsid();
    const pid_t child = ::fork();
    if (child < 0) ReportAndExit(report[1], errno);
    if (child == 0) {
      sigset_t none;
      ::sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      CloseInheritedOnExec();
      ::execv(path.c_str(), argv.data());
      ReportAndExit(report[1], errno);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int child_error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof child_error)) return fail(child_error);
  return true;
}

}  // namespace px
