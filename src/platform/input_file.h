// A file opened for reading as a standard input stream, through the one
// opener of files to read (OpenRegularFd): only a regular file opens, and a
// FIFO or device never blocks the program.
#ifndef PXVIEW_PLATFORM_INPUT_FILE_H_
#define PXVIEW_PLATFORM_INPUT_FILE_H_

#include <filesystem>
#include <istream>
#include <streambuf>

namespace px {

class InputFileBuffer : public std::streambuf {
 public:
  InputFileBuffer() = default;
  ~InputFileBuffer() override;
  InputFileBuffer(const InputFileBuffer&) = delete;
  InputFileBuffer& operator=(const InputFileBuffer&) = delete;

  bool Open(const std::filesystem::path& path);
  bool is_open() const { return fd_ >= 0; }

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  static constexpr size_t kBufferSize = 64 * 1024;
  int fd_ = -1;
  char buffer_[kBufferSize];
};

// Like std::ifstream in binary mode; the stream fails at once when the file
// cannot be opened or is not a regular file.
class InputFile : public std::istream {
 public:
  explicit InputFile(const std::filesystem::path& path);
  bool is_open() const { return buffer_.is_open(); }

 private:
  InputFileBuffer buffer_;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_INPUT_FILE_H_
