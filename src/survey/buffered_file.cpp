#include "survey/buffered_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/files.h"
#include "platform/work_pieces.h"

namespace px {

CBufferedFile::CBufferedFile() = default;

CBufferedFile::~CBufferedFile() { CloseFile(); }

bool CBufferedFile::OpenFile(const std::filesystem::path& path) {
  CloseFile();
  file_ = OpenRegularFile(path);
  if (!file_) return false;
  if (window_size_ != kWindowSize) {
    window_.reset(new char[kWindowSize]);
    window_size_ = kWindowSize;
  }
  cursor_ = valid_ = 0;
  ended_ = failed_ = false;
  return true;
}

void CBufferedFile::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  cursor_ = valid_ = 0;
  ended_ = true;
  if (window_size_ != kWindowSize) {
    window_.reset();
    window_size_ = 0;
  }
}

int64_t CBufferedFile::FileBytes() const {
  struct stat st;
  if (!file_ || ::fstat(::fileno(file_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

namespace {

// Reads `count` bytes at `offset`; false on an error or an early end.
bool ReadAt(int fd, char* to, size_t count, int64_t offset) {
  while (count > 0) {
    const ssize_t got = ::pread(fd, to, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    count -= static_cast<size_t>(got);
    offset += got;
  }
  return true;
}

}  // namespace

bool CBufferedFile::LoadWholeFile(int pieces, const PieceRead& on_piece) {
  const int64_t size = FileBytes();
  if (valid_ != 0 || size <= 0 || size >= INT_MAX || pieces < 1) return false;
  window_size_ = static_cast<size_t>(size);
  window_.reset(new char[window_size_]);
  // The file's own offset stays at its start, for the usual read if this fails.
  const int fd = ::fileno(file_);
  std::atomic<bool> complete{true};
  ForEachPiece(static_cast<size_t>(pieces), 1, [&](int, size_t first, size_t last) {
    for (size_t piece = first; piece < last; ++piece) {
      const size_t begin = window_size_ / pieces * piece + window_size_ % pieces * piece / pieces;
      const size_t end = window_size_ / pieces * (piece + 1) + window_size_ % pieces * (piece + 1) / pieces;
      if (!ReadAt(fd, window_.get() + begin, end - begin, static_cast<int64_t>(begin))) {
        complete = false;
        return;
      }
      on_piece(static_cast<int>(piece), begin, end);
    }
  });
  char more;
  if (complete && ::pread(fd, &more, 1, static_cast<off_t>(size)) == 0) {
    valid_ = static_cast<int>(size);
    ended_ = true;
    return true;
  }
  window_.reset(new char[kWindowSize]);
  window_size_ = kWindowSize;
  return false;
}

bool CBufferedFile::Refill() {
  if (!file_ || ended_) return false;
  int drop = cursor_ - kHistory;
  if (drop > 0) {
    std::memmove(window_.get(), window_.get() + drop, valid_ - drop);
    cursor_ -= drop;
    valid_ -= drop;
  }
  size_t wanted = window_size_ - valid_;
  if (wanted == 0) return false;
  size_t got = std::fread(window_.get() + valid_, 1, wanted, file_);
  valid_ += static_cast<int>(got);
  if (got < wanted) {
    ended_ = true;
    failed_ = std::ferror(file_) != 0;
  }
  return got > 0;
}

}  // namespace px
