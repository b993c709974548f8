/*
 * Holds an flock on a folder through one open descriptor, so owning the descriptor and holding the
 * lock are the same thing.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace px {

FolderLock::Result FolderLock::Lock(const std::filesystem::path& folder, bool wait) {
  Unlock();
  // Close-on-exec keeps a program started from this one from inheriting the descriptor, and the
  // lock with it.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Result::kFailed;
  int done;
  do {
    done = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (done != 0 && errno == EINTR);
  if (done != 0) {
    // Read before close, which may overwrite errno.
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Result::kBusy : Result::kFailed;
  }
  fd_ = fd;
  return Result::kLocked;
}

void FolderLock::Unlock() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor lets the lock go
  fd_ = -1;
}

}  // namespace px
