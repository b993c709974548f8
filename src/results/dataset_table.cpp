#include "results/dataset_table.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/strings.h"
#include "platform/text.h"

namespace px {

std::u16string ColumnLabel(const DatasetColumn& column, size_t max_units) {
  static const std::u16string kEllipsis = u"...";
  if (max_units < kEllipsis.size() + 1) return column.question.substr(0, max_units);
  auto cut = [&](const std::u16string& text, size_t room) {
    if (text.size() <= room) return text;
    size_t keep = room - kEllipsis.size();
    // Never half a character beyond the basic plane.
    if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] < 0xDC00) --keep;
    return text.substr(0, keep) + kEllipsis;
  };
  if (column.detail.empty()) return cut(column.question, max_units);
  if (column.question.empty()) return cut(column.detail, max_units);
  const std::u16string separator = u": ";
  std::u16string full = column.question + separator + column.detail;
  if (full.size() <= max_units) return full;
  size_t detail_room = column.detail.size();
  if (detail_room + separator.size() + kEllipsis.size() + 1 > max_units) return cut(column.detail, max_units);
  return cut(column.question, max_units - separator.size() - detail_room) + separator + column.detail;
}

DatasetValue WholeNumberValue(const std::u16string& text) {
  std::string ascii = Utf16ToUtf8(Trim(text));
  if (ascii.empty() || ascii.size() > 20) return std::monostate();
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(ascii.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE) return std::monostate();
  return static_cast<int64_t>(value);
}

DatasetValue NumberValue(const std::u16string& text) {
  std::string ascii = Utf16ToUtf8(Trim(text));
  if (ascii.empty() || ascii.size() > 64 || ascii.find_first_not_of("0123456789+-.eE") != std::string::npos) {
    return std::monostate();
  }
  char* end = nullptr;
  double value = std::strtod(ascii.c_str(), &end);
  if (*end != '\0') return std::monostate();
  return value;
}

std::u16string UtcTimeText(int64_t ms) {
  int64_t seconds = ms / 1000;
  int64_t rest = ms % 1000;
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return u"";
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out = text;
  if (rest) {
    std::snprintf(text, sizeof text, ".%03d", static_cast<int>(rest));
    out += text;
  }
  return Utf8ToUtf16(out + "Z");
}

}  // namespace px
