/*
 * Feeds a standard input stream straight from a file descriptor. InputFile attaches its buffer and
 * opens the path; reads then reach underflow, which refills the buffer one block at a time, and
 * seeks drop the buffer and move the descriptor.
 */
#include "platform/input_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace px {

InputFileBuffer::~InputFileBuffer() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFileBuffer::Open(const std::filesystem::path& path) {
  fd_ = OpenRegularFd(path);
  setg(buffer_, buffer_, buffer_);
  return fd_ >= 0;
}

InputFileBuffer::int_type InputFileBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) return traits_type::eof();
  ssize_t n;
  do {
    n = ::read(fd_, buffer_, kBufferSize);
  } while (n < 0 && errno == EINTR);
  // End of file and a read error look the same to the stream.
  if (n <= 0) return traits_type::eof();
  setg(buffer_, buffer_, buffer_ + n);
  return traits_type::to_int_type(*gptr());
}

InputFileBuffer::pos_type InputFileBuffer::seekoff(off_type offset, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode which) {
  if (fd_ < 0 || !(which & std::ios_base::in)) return pos_type(off_type(-1));
  // The descriptor stands past the buffered bytes not yet consumed.
  if (dir == std::ios_base::cur) offset -= egptr() - gptr();
  const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::cur ? SEEK_CUR : SEEK_END;
  // With 65536 bytes buffered and 100 consumed, a move of +10 becomes -65426 and lands at 110.
  const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (at < 0) return pos_type(off_type(-1));
  setg(buffer_, buffer_, buffer_);
  return pos_type(static_cast<off_type>(at));
}

InputFileBuffer::pos_type InputFileBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

InputFile::InputFile(const std::filesystem::path& path) : std::istream(nullptr) {
  // The base is constructed before buffer_, so it starts without a buffer; rdbuf also clears the
  // badbit this set.
  rdbuf(&buffer_);
  if (!buffer_.Open(path)) setstate(std::ios_base::failbit);
}

}  // namespace px
