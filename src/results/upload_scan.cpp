#include "results/upload_scan.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "results/upload_template.h"

namespace px {
namespace {

constexpr size_t kCountLineWindow = 20;
constexpr size_t kSearchPiece = 4096;
constexpr int kRecordLines = 5;
constexpr int kMemberIdLine = 2;  // 0-based line of the member id in a time record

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

// The position just past the next CR LF at or after `pos`, however far
// ahead; -1 when the file ends first.
int64_t NextLineEnd(WindowReader& reader, int64_t pos) {
  for (;;) {
    std::string_view piece = reader.At(pos, kSearchPiece);
    size_t found = piece.find("\r\n");
    if (found != std::string_view::npos) return pos + static_cast<int64_t>(found) + 2;
    if (piece.size() < kSearchPiece) return -1;
    pos += static_cast<int64_t>(piece.size()) - 1;  // a CR at the end may pair with the next LF
  }
}

// Walks `count` records of five lines from `*pos`; `each`, when given, sees
// every record's line starts and the position past it.
template <typename Each>
bool WalkRecords(WindowReader& reader, long long count, int64_t* pos, Each each) {
  for (long long i = 0; i < count; ++i) {
    int64_t ends[kRecordLines + 1] = {*pos};
    for (int line = 1; line <= kRecordLines; ++line) {
      ends[line] = NextLineEnd(reader, ends[line - 1]);
      if (ends[line] < 0) return false;
    }
    each(ends);
    *pos = ends[kRecordLines];
  }
  return true;
}

// The counter in a member id "<prefix><digits>", or -1 for another form.
long long MemberCounter(std::string_view member_id, std::string_view prefix) {
  if (member_id.substr(0, prefix.size()) != prefix) return -1;
  std::string_view digits = member_id.substr(prefix.size());
  if (digits.empty() || digits.size() > 9) return -1;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
  }
  return LeadingNumber(digits);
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

// The header at `pos`, then a count line holding `count` that ends at `records`.
bool SectionMatches(WindowReader& reader, int64_t pos, std::string_view header, int32_t count, int64_t records) {
  if (reader.At(pos, header.size()) != header) return false;
  long long found = 0;
  int64_t line_length = 0;
  return ReadCountLine(reader, pos + static_cast<int64_t>(header.size()), &found, &line_length) && found == count &&
         pos + static_cast<int64_t>(header.size()) + line_length == records;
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
  if (info.value_record_count < 0 || info.time_record_count < 0 || info.sequence_counter < info.time_record_count ||
      info.value_records_offset > info.time_table_offset || info.time_records_offset > info.file_size) {
    return false;
  }
  ScopedFd fd(ops, ops.OpenRead(NativePathFromAnsi(info.path)));
  if (!fd.valid() || ops.Size(fd.get()) != info.file_size) return false;
  const UploadTemplate& t = GetUploadTemplate();
  WindowReader reader(ops, fd.get());
  return SectionMatches(reader, info.value_table_offset, t.value_header, info.value_record_count,
                        info.value_records_offset) &&
         SectionMatches(reader, info.time_table_offset, t.time_header, info.time_record_count,
                        info.time_records_offset);
}

bool RescanUpload(FileOps& ops, const std::string& member_prefix, UploadInfo* info) {
  return RescanUploadAt(ops, NativePathFromAnsi(info->path), member_prefix, info);
}

bool RescanUploadAt(FileOps& ops, const std::string& path, const std::string& member_prefix, UploadInfo* info) {
  ScopedFd fd(ops, ops.OpenRead(path));
  if (!fd.valid()) return false;
  int64_t length = ops.Size(fd.get());
  if (length < 0 || length > INT32_MAX) return false;
  const UploadTemplate& t = GetUploadTemplate();
  WindowReader reader(ops, fd.get());

  UploadInfo found = *info;
  long long values = 0, times = 0;
  int64_t pos = info->value_table_offset;
  if (!ReadSection(reader, t.value_header, &pos, &values)) return false;
  found.value_records_offset = static_cast<int32_t>(pos);
  if (!WalkRecords(reader, values, &pos, [](const int64_t*) {})) return false;
  found.time_table_offset = static_cast<int32_t>(pos);
  if (!ReadSection(reader, t.time_header, &pos, &times)) return false;
  found.time_records_offset = static_cast<int32_t>(pos);
  long long highest = times;
  auto note_member = [&](const int64_t* starts) {
    int64_t begin = starts[kMemberIdLine];
    size_t size = static_cast<size_t>(starts[kMemberIdLine + 1] - 2 - begin);
    if (size <= member_prefix.size() + 9) {
      highest = std::max(highest, MemberCounter(reader.At(begin, size), member_prefix));
    }
  };
  if (!WalkRecords(reader, times, &pos, note_member) || pos != length) return false;

  found.file_size = static_cast<int32_t>(length);
  found.value_record_count = static_cast<int32_t>(values);
  found.time_record_count = static_cast<int32_t>(times);
  found.sequence_counter = static_cast<int32_t>(std::max<long long>(info->sequence_counter, highest));
  *info = found;
  return true;
}

bool LocateValueTable(FileOps& ops, const std::string& path, int32_t* offset) {
  ScopedFd fd(ops, ops.OpenRead(path));
  if (!fd.valid()) return false;
  WindowReader reader(ops, fd.get());
  // The header's lines follow a line end; the selection lines before it hold
  // no line break of their own, so its first occurrence is the header.
  const std::string wanted = "\r\n" + std::string(GetUploadTemplate().value_header);
  for (int64_t pos = 0;;) {
    std::string_view piece = reader.At(pos, kSearchPiece + wanted.size());
    size_t found = piece.find(wanted);
    if (found != std::string_view::npos) {
      int64_t at = pos + static_cast<int64_t>(found) + 2;
      if (at > INT32_MAX) return false;
      *offset = static_cast<int32_t>(at);
      return true;
    }
    if (piece.size() < kSearchPiece + wanted.size()) return false;
    pos += static_cast<int64_t>(kSearchPiece);
  }
}

}  // namespace px
