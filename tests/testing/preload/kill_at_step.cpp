// Preloaded into a program (LD_PRELOAD) to kill it without warning, as an
// empty battery would, just before one chosen step that changes files, or to
// make that step fail as a disk error would.
//
// PX_KILL_ARM: a text; the steps are counted from the first open() of a path
//   that contains it.
// PX_KILL_AT: N; the process gets SIGKILL instead of carrying out its N-th
//   counted step (fsync, rename, link, unlink, chmod) after that open.
// PX_FAIL_AT: N; instead, the N-th counted step fails with EIO.
// PX_KILL_LOG: optional file that receives one line per counted step.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool armed = false;
long steps = 0;

template <typename Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

void Log(const char* what, const char* path) {
  const char* log = getenv("PX_KILL_LOG");
  if (!log) return;
  static auto real_open = Real<int (*)(const char*, int, ...)>("open");
  int fd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[600];
  int n = snprintf(line, sizeof line, "%ld %s %s\n", steps, what, path ? path : "");
  if (n > 0) {
    ssize_t ignored = write(fd, line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
    (void)ignored;
  }
  close(fd);
}

// True when the step is to fail instead of being carried out.
bool Step(const char* what, const char* path) {
  if (!armed) return false;
  ++steps;
  const char* at = getenv("PX_KILL_AT");
  if (at && steps >= atol(at)) {
    Log("killed before", what);
    raise(SIGKILL);
  }
  const char* fail = getenv("PX_FAIL_AT");
  if (fail && steps == atol(fail)) {
    Log("failed", what);
    errno = EIO;
    return true;
  }
  Log(what, path);
  return false;
}

void ArmOn(const char* path) {
  const char* arm = getenv("PX_KILL_ARM");
  if (!armed && arm && *arm && path && strstr(path, arm)) {
    armed = true;
    Log("armed", path);
  }
}

int OpenWith(const char* name, const char* path, int flags, va_list args) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) mode = static_cast<mode_t>(va_arg(args, int));
  ArmOn(path);
  static auto real = Real<int (*)(const char*, int, ...)>(name);
  return real(path, flags, mode);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int fd = OpenWith("open", path, flags, args);
  va_end(args);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  int fd = OpenWith("open64", path, flags, args);
  va_end(args);
  return fd;
}

int fsync(int fd) {
  if (Step("fsync", "")) return -1;
  static auto real = Real<int (*)(int)>("fsync");
  return real(fd);
}

int rename(const char* from, const char* to) {
  if (Step("rename", to)) return -1;
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

int link(const char* from, const char* to) {
  if (Step("link", to)) return -1;
  static auto real = Real<int (*)(const char*, const char*)>("link");
  return real(from, to);
}

int unlink(const char* path) {
  if (Step("unlink", path)) return -1;
  static auto real = Real<int (*)(const char*)>("unlink");
  return real(path);
}

int chmod(const char* path, mode_t mode) {
  if (Step("chmod", path)) return -1;
  static auto real = Real<int (*)(const char*, mode_t)>("chmod");
  return real(path, mode);
}

int fchmodat(int dir, const char* path, mode_t mode, int flags) {
  if (Step("chmod", path)) return -1;
  static auto real = Real<int (*)(int, const char*, mode_t, int)>("fchmodat");
  return real(dir, path, mode, flags);
}

}  // extern "C"
