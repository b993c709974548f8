// An advisory lock (flock) on a folder: programs that take it for the same
// folder run one after the other. The lock goes with the object, and with the
// process when it ends in any way (a kill, an empty battery), so it is never
// left behind.
#ifndef PXVIEW_PLATFORM_FOLDER_LOCK_H_
#define PXVIEW_PLATFORM_FOLDER_LOCK_H_

#include <filesystem>

namespace px {

class FolderLock {
 public:
  enum class Result {
    kLocked,  // this object holds the lock
    kBusy,    // another holder has it (only when not waiting)
    kFailed,  // the folder cannot be opened or its file system has no such locks
  };

  FolderLock() = default;
  ~FolderLock() { Unlock(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on `folder`, first letting go of one held before; with
  // `wait` blocks until the other holder lets go.
  Result Lock(const std::filesystem::path& folder, bool wait);
  void Unlock();
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_FOLDER_LOCK_H_
