// The lines of an upload file, read in large pieces and handed out as views
// into the reader's buffer, so a line costs a search for its line feed and no
// copy. Each line must end with CR LF; the reader knows the number of every
// line and the byte where it starts, for messages about a damaged file.
#ifndef PXVIEW_RESULTS_UPLOAD_LINES_H_
#define PXVIEW_RESULTS_UPLOAD_LINES_H_

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace px {

class UploadLines {
 public:
  static constexpr size_t kPieceSize = 256 * 1024;

  // Reads `in` from where it stands, `piece_size` bytes at a time (a line
  // longer than that makes the buffer grow to hold it).
  explicit UploadLines(std::istream& in, size_t piece_size = kPieceSize);

  // The next line without its CR LF, valid until the next call. False at the
  // end of the stream or on a line without CR LF, with `error` saying which.
  bool Next(std::string_view* line, std::string* error);

  // Whether no byte follows the lines read so far.
  bool AtEnd();

  // The bytes after the current line, or -1 when the stream cannot tell its
  // length. Asks the stream nothing: its length is taken once, at the start.
  long long RemainingBytes() const { return total_ < 0 ? -1 : total_ - next_byte_; }

  // Sets `error` to `what` and returns false; where is asked of the reader.
  bool Fail(const std::string& what, std::string* error) const;

  int line_number() const;
  long long line_start() const { return line_start_; }

  // Moves to where the next line would start, for a message about bytes
  // after the last line expected.
  void Advance();

 private:
  // Reads more bytes after the unread ones, moving those to the front of the
  // buffer first (`scanned`, an index into the buffer, moves with them).
  // False at the end of the stream.
  bool Fill(size_t* scanned);

  std::istream& in_;
  size_t piece_size_;
  std::vector<char> buffer_;
  size_t begin_ = 0;  // the unread bytes are buffer_[begin_, end_)
  size_t end_ = 0;
  bool ended_ = false;
  long long total_ = -1;  // bytes from the start of reading to the end of the stream
  long long read_ = 0;    // bytes taken from the stream
  long long line_number_ = 0;
  long long line_start_ = 0;
  long long next_byte_ = 0;
};

}  // namespace px

#endif  // PXVIEW_RESULTS_UPLOAD_LINES_H_
