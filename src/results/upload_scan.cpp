#include "results/upload_scan.h"

#include <algorithm>
#include <string>

#include "results/upload_template.h"

namespace px {
namespace {

constexpr size_t kCountLineWindow = 20;

// Random access to an open file through one window, so a walk over many small
// records reads the file in large sequential pieces.
class WindowReader {
 public:
  WindowReader(FileOps& ops, int fd) : ops_(ops), fd_(fd) {}

  // The bytes [pos, pos + count), shorter where the file ends.
  std::string_view At(int64_t pos, size_t count) {
    if (pos < start_ || pos + static_cast<int64_t>(count) > start_ + static_cast<int64_t>(window_.size())) {
      if (!at_end_ || pos < start_) Fill(pos, std::max<size_t>(count, kWindow));
    }
    size_t skip = static_cast<size_t>(std::min<int64_t>(pos - start_, window_.size()));
    return std::string_view(window_).substr(skip, count);
  }

 private:
  static constexpr size_t kWindow = 1 << 16;

  void Fill(int64_t pos, size_t count) {
    window_.assign(count, '\0');
    size_t got = 0;
    if (pos >= 0 && ops_.Seek(fd_, pos)) {
      while (got < count) {
        int64_t n = ops_.Read(fd_, &window_[got], count - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
    }
    window_.resize(got);
    start_ = pos;
    at_end_ = got < count;
  }

  FileOps& ops_;
  int fd_;
  std::string window_;
  int64_t start_ = 0;
  bool at_end_ = false;
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Reads the count line at `pos`: its number and its length with the CR LF.
bool ReadCountLine(WindowReader& reader, int64_t pos, long long* count, int64_t* length) {
  std::string_view line = reader.At(pos, kCountLineWindow);
  size_t end = line.find("\r\n");
  if (end == std::string_view::npos) return false;
  *count = LeadingNumber(line);
  *length = static_cast<int64_t>(end) + 2;
  return true;
}

// Walks `count` records of five lines from `*pos`.
bool WalkRecords(WindowReader& reader, long long count, int64_t* pos) {
  for (long long i = 0; i < count; ++i) {
    std::string_view window = reader.At(*pos, kMaxScannedRecord);
    size_t end = 0;
    for (int line = 0; line < 5; ++line) {
      size_t found = window.find("\r\n", end);
      if (found == std::string_view::npos) return false;
      end = found + 2;
    }
    *pos += static_cast<int64_t>(end);
  }
  return true;
}

// Reads a section header that must begin with `name` and its count line;
// `*pos` moves to the first record.
bool ReadSection(WindowReader& reader, std::string_view header, int64_t* pos, long long* count) {
  std::string_view name = header.substr(0, header.find("\r\n"));
  if (!StartsWith(reader.At(*pos, header.size()), name)) return false;
  int64_t line_length = 0;
  if (!ReadCountLine(reader, *pos + static_cast<int64_t>(header.size()), count, &line_length)) return false;
  *pos += static_cast<int64_t>(header.size()) + line_length;
  return true;
}

bool SectionMatches(WindowReader& reader, int64_t pos, std::string_view header, int32_t count) {
  return reader.At(pos, header.size()) == header &&
         LeadingNumber(reader.At(pos + static_cast<int64_t>(header.size()), kCountLineWindow)) == count;
}

}  // namespace

long long LeadingNumber(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r'))) ++i;
  bool negative = i < bytes.size() && bytes[i] == '-';
  if (i < bytes.size() && (bytes[i] == '-' || bytes[i] == '+')) ++i;
  long long value = 0;
  for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    if (value > 1000000000000LL) break;  // far beyond any count; stops overflow
    value = value * 10 + (bytes[i] - '0');
  }
  return negative ? -value : value;
}

bool UploadMatchesInfo(FileOps& ops, const UploadInfo& info) {
  ScopedFd fd(ops, ops.OpenRead(info.path));
  if (!fd.valid() || ops.Size(fd.get()) != info.file_size) return false;
  const UploadTemplate& t = GetUploadTemplate();
  WindowReader reader(ops, fd.get());
  return SectionMatches(reader, info.value_table_offset, t.value_header, info.value_record_count) &&
         SectionMatches(reader, info.time_table_offset, t.time_header, info.time_record_count);
}

bool RescanUpload(FileOps& ops, UploadInfo* info) {
  ScopedFd fd(ops, ops.OpenRead(info->path));
  if (!fd.valid()) return false;
  int64_t length = ops.Size(fd.get());
  const UploadTemplate& t = GetUploadTemplate();
  WindowReader reader(ops, fd.get());

  UploadInfo found = *info;
  long long values = 0, times = 0;
  int64_t pos = info->value_table_offset;
  if (!ReadSection(reader, t.value_header, &pos, &values)) return false;
  found.value_records_offset = static_cast<int32_t>(pos);
  if (!WalkRecords(reader, values, &pos)) return false;
  found.time_table_offset = static_cast<int32_t>(pos);
  if (!ReadSection(reader, t.time_header, &pos, &times)) return false;
  found.time_records_offset = static_cast<int32_t>(pos);
  if (!WalkRecords(reader, times, &pos) || pos != length) return false;

  found.file_size = static_cast<int32_t>(length);
  found.value_record_count = static_cast<int32_t>(values);
  found.time_record_count = static_cast<int32_t>(times);
  found.sequence_counter = static_cast<int32_t>(times);
  *info = found;
  return true;
}

}  // namespace px
