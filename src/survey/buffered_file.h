// A sliding window over a file opened for binary reading. The parser on top
// consumes bytes at the cursor and asks for more when the window runs dry, so
// a file of any size is read through one fixed buffer. Further windows may
// read other parts of the same open file at the same time, on other threads.
#ifndef PXVIEW_SURVEY_BUFFERED_FILE_H_
#define PXVIEW_SURVEY_BUFFERED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace px {

class CBufferedFile {
 public:
  static constexpr int kWindowSize = 65535;
  // Consumed bytes kept before the cursor when the window slides, so the byte
  // before the cursor can always be inspected.
  static constexpr int kHistory = 128;

  CBufferedFile();
  virtual ~CBufferedFile();

  CBufferedFile(const CBufferedFile&) = delete;
  CBufferedFile& operator=(const CBufferedFile&) = delete;

 protected:
  // Opens the file for binary reading with an empty window. False when it
  // cannot be opened or is no regular file (a FIFO is never waited on).
  bool OpenFile(const std::filesystem::path& path);
  void CloseFile();

  // Reads the file `other` has open from byte `offset` (at least 1) on, its
  // own offset untouched, so that the two may read at once from two threads
  // (while `other` stays open); the byte before `offset` is in the window's
  // history.
  void OpenPartOf(const CBufferedFile& other, uint64_t offset);

  // The size of the open file in bytes, or -1 when it cannot be told.
  int64_t FileBytes() const;
  // Reads `count` bytes of the open file at `offset` without moving any
  // window; false on an error or when the file ends before. Safe on any thread.
  bool ReadAt(uint64_t offset, char* to, size_t count) const;

  // The window holds valid() bytes of the file from window_offset() on; the
  // parser continues at cursor().
  const char* window() const { return window_.get(); }
  uint64_t window_offset() const { return window_offset_; }
  int cursor() const { return cursor_; }
  int valid() const { return valid_; }
  void Consume(int count) { cursor_ += count; }

  // Slides the window so that only the unconsumed bytes and kHistory bytes
  // before the cursor stay, then reads file bytes into the free part. Window
  // positions move down by the number of bytes dropped; offsets from the
  // cursor stay valid. False when no new byte arrived.
  bool Refill();

  // True once the file has given its last byte, or could not be read further.
  bool file_ended() const { return ended_; }
  bool read_failed() const { return failed_; }

 private:
  std::unique_ptr<char[]> window_;  // made when first needed
  uint64_t window_offset_ = 0;
  int cursor_ = 0;
  int valid_ = 0;
  std::FILE* file_ = nullptr;
  int part_fd_ = -1;  // the descriptor of another's file, read by offset
  bool ended_ = true;
  bool failed_ = false;
};

}  // namespace px

#endif  // PXVIEW_SURVEY_BUFFERED_FILE_H_
