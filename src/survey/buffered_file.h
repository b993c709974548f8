// A sliding window over a file opened for binary reading. The parser on top
// consumes bytes at the cursor and asks for more when the window runs dry, so
// a file of any size is read through one fixed buffer; or, for a parser that
// wants all of a file's bytes at once, a window as large as the file.
#ifndef PXVIEW_SURVEY_BUFFERED_FILE_H_
#define PXVIEW_SURVEY_BUFFERED_FILE_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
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
  // Also gives back the memory of a whole-file window.
  void CloseFile();

  // The size of the open file in bytes, or -1 when it cannot be told.
  int64_t FileBytes() const;

  // Right after OpenFile: makes the window hold the whole file, read in
  // `pieces` parts of about equal size on as many threads at once, and calls
  // `on_piece(piece, begin, end)` on the thread that read window bytes
  // [begin, end), right after. True when the window then holds every byte
  // the file has (file_ended()); otherwise (a read error, a file that grew
  // or shrank meanwhile) the window is empty again and the file is read
  // from its start as usual.
  using PieceRead = std::function<void(int piece, size_t begin, size_t end)>;
  bool LoadWholeFile(int pieces, const PieceRead& on_piece);

  // The window holds valid() bytes of the file; the parser continues at cursor().
  const char* window() const { return window_.get(); }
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
  std::unique_ptr<char[]> window_;  // made on OpenFile
  size_t window_size_ = 0;
  int cursor_ = 0;
  int valid_ = 0;
  std::FILE* file_ = nullptr;
  bool ended_ = true;
  bool failed_ = false;
};

}  // namespace px

#endif  // PXVIEW_SURVEY_BUFFERED_FILE_H_
