// All that a read table shows, as one text, so that two reads of the same
// bytes (on one thread and in pieces) can be compared whole.
#ifndef PXVIEW_TESTS_SURVEY_CSV_TABLE_IMAGE_H_
#define PXVIEW_TESTS_SURVEY_CSV_TABLE_IMAGE_H_

#include <cstddef>
#include <string>

#include "platform/status.h"
#include "platform/text.h"
#include "platform/work_pieces.h"
#include "survey/csv_table.h"

namespace px {

// The status, the columns, the separator, the encoding and every row: its
// line and each present field's bytes, an absent field as "-".
inline std::string TableImage(const CCsvTable& table, const Status& status) {
  std::string image = status ? "ok" : Utf16ToUtf8(status.ToText());
  image += "\ncolumns " + std::to_string(table.GetColumnCount()) + " separator " + table.GetSeparator() +
           " utf8 " + std::to_string(table.ReadAsUtf8()) + std::to_string(table.LooksLikeUtf8()) +
           std::to_string(table.ReadsAsciiAsItself()) + "\n";
  for (int row = 0; row < table.GetRowCount(); ++row) {
    image += std::to_string(table.GetRowLine(row)) + ":";
    for (int column = 0; column < CCsvTable::kMaxFields; ++column) {
      const std::string_view field = table.GetFieldBytes(row, column);
      image += field.data() ? "[" + std::string(field) + "]" : "-";
    }
    image += "\n";
  }
  return image;
}

// While it lives, files are read in pieces of `piece_bytes` on at most
// `threads` threads (1: on one thread).
class ReadInPieces {
 public:
  ReadInPieces(size_t piece_bytes, int threads) {
    CCsvTable::SetReadPieceBytes(piece_bytes);
    SetWorkThreadLimit(threads);
  }
  ~ReadInPieces() {
    CCsvTable::SetReadPieceBytes(0);
    SetWorkThreadLimit(0);
  }
  ReadInPieces(const ReadInPieces&) = delete;
  ReadInPieces& operator=(const ReadInPieces&) = delete;
};

}  // namespace px

#endif  // PXVIEW_TESTS_SURVEY_CSV_TABLE_IMAGE_H_
