#include "survey/buffered_file.h"

#include <climits>
#include <cstring>

#include "platform/files.h"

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
  if (window_size_ > kWindowSize) {
    window_.reset();
    window_size_ = 0;
  }
}

bool CBufferedFile::LoadWholeFile(uint64_t least, uint64_t most) {
  if (!file_ || valid_ != 0 || std::fseek(file_, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(file_);
  if (std::fseek(file_, 0, SEEK_SET) != 0) {
    failed_ = ended_ = true;
    return false;
  }
  const uint64_t size = end < 0 ? 0 : static_cast<uint64_t>(end);
  if (end < 0 || size < least || size > most || size >= static_cast<uint64_t>(INT_MAX)) return false;
  // One byte more than the file, so that reading finds its end.
  window_size_ = static_cast<size_t>(size) + 1;
  window_.reset(new char[window_size_]);
  Refill();
  return ended_;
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
