#include "tools/pxsurvey/held_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace pxsurvey {
namespace {

// Writes all of `bytes` to `fd`, resuming after interruptions and short writes.
bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string Reason(const char* what) {
  return std::string(what) + ": " + (errno ? std::strerror(errno) : "nothing was written");
}

// An unnamed file in `folder`: O_TMPFILE where the file system offers it,
// else a file created exclusively under a fresh name and unlinked at once.
int CreateUnnamed(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string pattern = (folder / "pxsurvey-XXXXXX").string();
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

}  // namespace

HeldOutput::~HeldOutput() {
  if (!done_) TakeBack();
  if (held_ >= 0) ::close(held_);
}

bool HeldOutput::Open(int out, std::string* error) {
  out_ = out;
  struct stat st {};
  const int flags = ::fcntl(out, F_GETFL);
  // Straight into a regular file only where nothing follows: cutting it back
  // to that point then restores exactly what it held.
  if (::fstat(out, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 && !(flags & O_APPEND)) {
    start_ = ::lseek(out, 0, SEEK_CUR);
    if (start_ >= 0 && start_ == st.st_size) return true;
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) {
    *error = "no temporary folder: " + ec.message();
    return false;
  }
  held_ = CreateUnnamed(folder);
  if (held_ < 0) *error = Reason(("cannot create a temporary file in " + folder.string()).c_str());
  return held_ >= 0;
}

void HeldOutput::Write(std::string_view text) {
  if (failure_.empty() && !WriteAll(held_ >= 0 ? held_ : out_, text.data(), text.size())) {
    failure_ = Reason(held_ >= 0 ? "cannot write the temporary file" : "cannot write the output");
  }
}

bool HeldOutput::Commit(std::string* error) {
  if (!failure_.empty()) {
    *error = failure_;
    return false;
  }
  done_ = true;
  if (held_ < 0) return true;
  if (::lseek(held_, 0, SEEK_SET) < 0) {
    *error = Reason("cannot read the temporary file back");
    return false;
  }
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t n = ::read(held_, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = Reason("cannot read the temporary file back");
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(out_, buffer.data(), static_cast<size_t>(n))) {
      *error = Reason("cannot write the output");
      return false;
    }
  }
}

void HeldOutput::TakeBack() {
  done_ = true;
  if (held_ >= 0 || out_ < 0) return;  // the temporary file goes with its descriptor
  if (::ftruncate(out_, start_) == 0) ::lseek(out_, start_, SEEK_SET);
}

}  // namespace pxsurvey
