#include "results/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace px {

int FileOps::OpenRead(const std::string& path) { return OpenRegularFd(path); }

int FileOps::CreateTemp(const std::string& target, std::string* temp) {
  std::filesystem::path created;
  int fd = CreateTempBeside(target, &created);
  if (fd >= 0) *temp = created.string();
  return fd;
}

int64_t FileOps::Read(int fd, char* buffer, size_t count) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool FileOps::Write(int fd, const char* data, size_t count) {
  while (count > 0) {
    ssize_t n = ::write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool FileOps::Seek(int fd, int64_t offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) == offset; }

int64_t FileOps::Size(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

bool FileOps::Sync(int fd) { return ::fsync(fd) == 0; }

bool FileOps::Close(int fd) { return ::close(fd) == 0; }

bool FileOps::Rename(const std::string& from, const std::string& to) { return RenameFile(from, to); }

bool FileOps::RenameNew(const std::string& from, const std::string& to) {
  // link() refuses an existing target, which rename() would replace. File
  // systems without links (FAT cards) get the check and the rename instead.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
  } else if (errno == EEXIST || PathExists(to) || ::rename(from.c_str(), to.c_str()) != 0) {
    return false;
  }
  SyncToDisk(std::filesystem::path(to).parent_path());
  return true;
}

bool FileOps::Remove(const std::string& path) { return RemoveFile(path); }

bool FileOps::Exists(const std::string& path) { return PathExists(path); }

bool FileOps::SetReadOnly(const std::string& path, bool read_only) { return px::SetReadOnly(path, read_only); }

FileOps& RealFileOps() {
  static FileOps ops;
  return ops;
}

bool ScopedFd::Close() {
  if (fd_ < 0) return true;
  bool ok = ops_.Close(fd_);
  fd_ = -1;
  return ok;
}

}  // namespace px
