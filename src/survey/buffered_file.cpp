/*
 * Loads file bytes into one fixed buffer from either of two sources: an owned stdio stream read in
 * sequence, or a descriptor borrowed from another object and read with pread, which leaves the
 * shared file position alone. Opening and closing reset the cursor, fill count and end flag, and
 * the buffer itself is kept for reuse. Refill does the window loading for both sources.
 */
#include "survey/buffered_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace px {
namespace {

// Reads up to `count` bytes at `offset`: how many, 0 at the end, -1 on an error.
ssize_t ReadSomeAt(int fd, char* to, size_t count, uint64_t offset) {
  ssize_t got;
  do {
    got = ::pread(fd, to, count, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

CBufferedFile::CBufferedFile() = default;

CBufferedFile::~CBufferedFile() { CloseFile(); }

bool CBufferedFile::OpenFile(const std::filesystem::path& path) {
  CloseFile();
  file_ = OpenRegularFile(path);
  if (!file_) return false;
  if (!window_) window_.reset(new char[kWindowSize]);
  window_offset_ = 0;
  cursor_ = valid_ = 0;
  ended_ = failed_ = false;
  return true;
}

void CBufferedFile::OpenPartOf(const CBufferedFile& other, uint64_t offset) {
  CloseFile();
  if (!window_) window_.reset(new char[kWindowSize]);
  part_fd_ = other.file_ ? ::fileno(other.file_) : -1;
  // Loading starts one byte early: for offset 500 the window begins at 499 and the cursor moves to
  // 1, so byte 499 stays readable. Offset 0 would wrap around.
  window_offset_ = offset - 1;
  cursor_ = valid_ = 0;
  ended_ = failed_ = false;
  if (Refill() && valid_ > 0) cursor_ = 1;
}

void CBufferedFile::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // Forgotten, not closed: the descriptor belongs to the other object's stream.
  part_fd_ = -1;
  cursor_ = valid_ = 0;
  ended_ = true;
}

int64_t CBufferedFile::FileBytes() const {
  struct stat st;
  if (!file_ || ::fstat(::fileno(file_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool CBufferedFile::ReadAt(uint64_t offset, char* to, size_t count) const {
  const int fd = file_ ? ::fileno(file_) : part_fd_;
  while (count > 0) {
    const ssize_t got = ReadSomeAt(fd, to, count, offset);
    if (got <= 0) return false;
    to += got;
    count -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

bool CBufferedFile::Refill() {
  if ((!file_ && part_fd_ < 0) || ended_) return false;
  // With cursor and valid both 65535, drop is 65407: 128 bytes stay and 65407 are read.
  int drop = cursor_ - kHistory;
  if (drop > 0) {
    std::memmove(window_.get(), window_.get() + drop, valid_ - drop);
    cursor_ -= drop;
    valid_ -= drop;
    window_offset_ += static_cast<uint64_t>(drop);
  }
  size_t wanted = kWindowSize - valid_;
  // Leaves ended_ unset, so false alone does not mean the end of the file.
  if (wanted == 0) return false;
  char* free_part = window_.get() + valid_;
  size_t got;
  bool error;
  if (file_) {
    got = std::fread(free_part, 1, wanted, file_);
    error = std::ferror(file_) != 0;
  } else {
    const ssize_t read = ReadSomeAt(part_fd_, free_part, wanted, window_offset_ + valid_);
    got = read < 0 ? 0 : static_cast<size_t>(read);
    error = read < 0;
  }
  valid_ += static_cast<int>(got);
  // A regular file gives less than asked for only at its end.
  if (got < wanted) {
    ended_ = true;
    failed_ = error;
  }
  return got > 0;
}

}  // namespace px
