/*
 * Feeds a parser from a stdio file through one heap buffer, where cursor_ marks the next byte and
 * valid_ the end of the data.
 */
#include "survey/buffered_file.h"

#include <cstring>

#include "platform/files.h"

namespace px {

CBufferedFile::CBufferedFile() : window_(new char[kWindowSize]) {}

CBufferedFile::~CBufferedFile() { CloseFile(); }

bool CBufferedFile::OpenFile(const std::filesystem::path& path) {
  CloseFile();
  file_ = OpenRegularFile(path);
  if (!file_) return false;
  cursor_ = valid_ = 0;
  ended_ = failed_ = false;
  return true;
}

void CBufferedFile::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  cursor_ = valid_ = 0;
  ended_ = true;
}

bool CBufferedFile::Refill() {
  if (!file_ || ended_) return false;
  // With the cursor at 1000 and 1500 valid bytes, 872 are dropped, leaving cursor 128 and 628
  // valid.
  int drop = cursor_ - kHistory;
  if (drop > 0) {
    std::memmove(window_.get(), window_.get() + drop, valid_ - drop);
    cursor_ -= drop;
    valid_ -= drop;
  }
  size_t wanted = kWindowSize - valid_;
  if (wanted == 0) return false;
  size_t got = std::fread(window_.get() + valid_, 1, wanted, file_);
  valid_ += static_cast<int>(got);
  // A short read means end of file or an error; ferror tells which.
  if (got < wanted) {
    ended_ = true;
    failed_ = std::ferror(file_) != 0;
  }
  return got > 0;
}

}  // namespace px
