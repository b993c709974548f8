/*
 * Cuts a stream into lines ending in CR LF without copying them. Next searches the unread bytes
 * for a line feed and calls Fill when it finds none; Fill moves the unread bytes to the front and
 * appends more. As Fill may also reallocate the buffer, a view from Next does not outlast the
 * following Next or AtEnd. Next sets line number and start byte before it searches, so after a
 * failure they point at the damaged line.
 */
#include "results/upload_lines.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace px {
namespace {

// The stream's length from where it stands, or -1; leaves it where it stood.
long long LengthFromHere(std::istream& in) {
  std::streambuf* buffer = in.rdbuf();
  if (!buffer || !in) return -1;
  // Seeking on the buffer instead of the stream leaves the stream's state flags alone. A failed
  // seek to the end yields -1, which is below `here`.
  const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
  if (here < 0) return -1;
  const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
  buffer->pubseekpos(here, std::ios::in);
  return end < here ? -1 : static_cast<long long>(end - here);
}

}  // namespace

UploadLines::UploadLines(std::istream& in, size_t piece_size)
    : in_(in), piece_size_(std::max<size_t>(piece_size, 1)), total_(LengthFromHere(in)) {
  ended_ = !in_ || !in_.rdbuf();
}

bool UploadLines::Next(std::string_view* line, std::string* error) {
  line_start_ = next_byte_;
  ++line_number_;
  size_t scanned = begin_;
  for (;;) {
    // After a Fill the search resumes at the first new byte, so a long line is not searched again
    // from its start.
    const void* found = scanned < end_ ? std::memchr(buffer_.data() + scanned, '\n', end_ - scanned) : nullptr;
    if (found) {
      const size_t length = static_cast<const char*>(found) - (buffer_.data() + begin_);
      const char* start = buffer_.data() + begin_;
      begin_ += length + 1;
      next_byte_ += static_cast<long long>(length) + 1;
      // For "ab" CR LF, length is 3, the view is "ab" and next_byte_ has grown by 4.
      if (length == 0 || start[length - 1] != '\r') return Fail("expected the line to end with CR LF", error);
      *line = std::string_view(start, length - 1);
      return true;
    }
    scanned = end_;
    if (!Fill(&scanned)) break;
  }
  const size_t rest = end_ - begin_;
  if (rest == 0) return Fail("expected another line, found the end of the file", error);
  begin_ = end_;
  next_byte_ += static_cast<long long>(rest);
  return Fail("expected the line to end with CR LF", error);
}

bool UploadLines::AtEnd() {
  size_t scanned = end_;
  return begin_ == end_ && !Fill(&scanned);
}

bool UploadLines::Fail(const std::string& what, std::string* error) const {
  *error = what;
  return false;
}

int UploadLines::line_number() const { return static_cast<int>(std::min<long long>(line_number_, INT_MAX)); }

void UploadLines::Advance() {
  line_start_ = next_byte_;
  ++line_number_;
}

bool UploadLines::Fill(size_t* scanned) {
  if (ended_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    *scanned -= begin_;
    end_ -= begin_;
    begin_ = 0;
  }
  // Room for a whole piece, or for the rest of a stream of known length (a
  // small file costs no large buffer; one that grew meanwhile gets whole
  // pieces again); a line longer than the buffer makes it grow.
  size_t room = piece_size_;
  // The extra byte keeps room above 0 once all is read: asking for 0 bytes would look like the end
  // even if the stream had grown.
  if (total_ >= 0 && read_ <= total_) room = static_cast<size_t>(std::min<long long>(total_ - read_ + 1, room));
  if (buffer_.size() - end_ < room) buffer_.resize(std::max(2 * buffer_.size(), end_ + room));
  const std::streamsize n =
      in_.rdbuf()->sgetn(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  end_ += static_cast<size_t>(n);
  read_ += n;
  return true;
}

}  // namespace px
