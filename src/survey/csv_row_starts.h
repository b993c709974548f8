// Where the rows of a table file start, told from any byte of it without
// reading the rows before: what lets parts of a large file be read at once,
// each from its first row on.
//
// The rules are the table reader's for a file (see csv_table.h): after the
// header line a quote toggles quoting unless a backslash precedes it; a CR,
// LF or zero byte outside quotes ends a row, and the row after it starts at
// the first byte that is none of these; CR LF is one line end. So whether a
// byte lies inside quotes follows from the number of quotes that count
// before it, from the header's end on, and a row's line from the line ends
// before it; the first row start after a byte then follows from the bytes
// there.
#ifndef PXVIEW_SURVEY_CSV_ROW_STARTS_H_
#define PXVIEW_SURVEY_CSV_ROW_STARTS_H_

#include <cstddef>
#include <cstdint>

namespace px {

// What the bytes [begin, end) hold of the two things a row start depends on.
// bytes[begin - 1] must be readable: it decides whether the byte at begin counts.
struct RowBytesSummary {
  bool odd_quotes = false;  // an odd number of quotes that toggle quoting
  uint64_t line_ends = 0;   // CR LF counted once
  // Adds the summary of the bytes that follow.
  RowBytesSummary& operator+=(const RowBytesSummary& next) {
    odd_quotes = odd_quotes != next.odd_quotes;
    line_ends += next.line_ends;
    return *this;
  }
};
RowBytesSummary SummarizeRowBytes(const char* bytes, size_t begin, size_t end);

}  // namespace px

#endif  // PXVIEW_SURVEY_CSV_ROW_STARTS_H_
