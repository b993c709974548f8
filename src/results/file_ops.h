// The file operations the upload file is kept with, as one replaceable seam so
// tests can make any single step fail. The default methods are the real POSIX
// calls; paths are native UTF-8.
#ifndef PXVIEW_RESULTS_FILE_OPS_H_
#define PXVIEW_RESULTS_FILE_OPS_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace px {

class FileOps {
 public:
  virtual ~FileOps() = default;

  // Opens a regular file for byte reading (never waiting on a FIFO); a
  // descriptor, or -1.
  virtual int OpenRead(const std::string& path);
  // Creates a new temporary file beside `target` for writing, under a name no
  // other file has, without following links (see CreateTempBeside); a
  // descriptor with its path in `temp`, or -1.
  virtual int CreateTemp(const std::string& target, std::string* temp);
  // Bytes read (0 at the end of the file), or -1.
  virtual int64_t Read(int fd, char* buffer, size_t count);
  // Writes all `count` bytes or fails.
  virtual bool Write(int fd, const char* data, size_t count);
  virtual bool Seek(int fd, int64_t offset);
  // Length of an open file, or -1.
  virtual int64_t Size(int fd);
  // Flushes the file's data to the disk.
  virtual bool Sync(int fd);
  virtual bool Close(int fd);

  // Replaces `to` (not read-only) by `from` in one step, durably: a crash
  // leaves one or the other.
  virtual bool Rename(const std::string& from, const std::string& to);
  // Gives `from` the name `to` unless `to` exists; `from` is gone afterwards.
  // Both durable.
  virtual bool RenameNew(const std::string& from, const std::string& to);
  virtual bool Remove(const std::string& path);
  virtual bool Exists(const std::string& path);
  // Read-only = no write permission bits.
  virtual bool SetReadOnly(const std::string& path, bool read_only);
};

// The real operations, shared by every caller that names none.
FileOps& RealFileOps();

// Closes a descriptor of `ops` when it goes out of scope.
class ScopedFd {
 public:
  ScopedFd(FileOps& ops, int fd) : ops_(ops), fd_(fd) {}
  ~ScopedFd() { Close(); }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; false when the close reported an error.
  bool Close();

 private:
  FileOps& ops_;
  int fd_;
};

}  // namespace px

#endif  // PXVIEW_RESULTS_FILE_OPS_H_
