#include "survey/csv_row_starts.h"

namespace px {
namespace {

// Branch-free, so that the compiler can take many bytes at a time.
unsigned TogglesQuoting(char c, char previous) { return (c == '"') & (previous != '\\'); }
unsigned StartsLine(char c, char previous) { return (c == '\r') | ((c == '\n') & (previous != '\r')); }

}  // namespace

RowBytesSummary SummarizeRowBytes(const char* bytes, size_t begin, size_t end) {
  unsigned quotes = 0;
  uint64_t line_ends = 0;
  // Counted in bytes over runs that cannot overflow one, which the compiler
  // takes many at a time.
  constexpr size_t kRun = 255;
  size_t i = begin;
  for (; end - i >= kRun && i < end; i += kRun) {
    unsigned char run_quotes = 0;
    unsigned char run_lines = 0;
    for (size_t j = i; j < i + kRun; ++j) {
      run_quotes ^= static_cast<unsigned char>(TogglesQuoting(bytes[j], bytes[j - 1]));
      run_lines += static_cast<unsigned char>(StartsLine(bytes[j], bytes[j - 1]));
    }
    quotes ^= run_quotes;
    line_ends += run_lines;
  }
  for (; i < end; ++i) {
    quotes ^= TogglesQuoting(bytes[i], bytes[i - 1]);
    line_ends += StartsLine(bytes[i], bytes[i - 1]);
  }
  RowBytesSummary summary;
  summary.odd_quotes = quotes != 0;
  summary.line_ends = line_ends;
  return summary;
}

}  // namespace px
