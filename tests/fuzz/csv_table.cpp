// The table reader on a memory buffer: any bytes must read or fail cleanly,
// and every field of every row must be readable afterwards. The same bytes
// as a file must read the same on one thread and in pieces on several.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "survey/csv_table.h"
#include "survey/csv_table_image.h"

namespace {

void ReadBufferWhole(const uint8_t* data, size_t size) {
  px::CCsvTable table;
  if (!table.OpenMemory(reinterpret_cast<const char*>(data), size)) return;
  // Every field must be zero-terminated inside the table: reading it whole
  // lets the address sanitizer see any overrun.
  volatile size_t bytes = 0;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    for (int column = -1; column <= px::CCsvTable::kMaxFields; ++column) {
      const char* field = table.GetField(row, column);
      if (!field) continue;
      bytes = bytes + std::string_view(field).size();
      // The field's view must end where its text does.
      if (table.GetFieldBytes(row, column) != std::string_view(field)) std::abort();
    }
  }
  table.FindColumn("NODE_ID");
  if (table.GetColumnCount() > 0) table.SortRows(table.GetColumnCount() - 1);
}

std::string ImageOfFile(const std::filesystem::path& path, size_t piece_bytes, int threads) {
  px::ReadInPieces pieces(piece_bytes, threads);
  px::CCsvTable table;
  const px::Status status = table.Open(path);
  return px::TableImage(table, status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadBufferWhole(data, size);
  const std::filesystem::path path = px::fuzz::Scratch().Write("table.csv", px::fuzz::Bytes(data, size));
  // Pieces of a byte or more, so that their boundaries fall anywhere.
  const int threads = 2 + static_cast<int>(size % 7);
  if (ImageOfFile(path, 1 + size % 3, threads) != ImageOfFile(path, 0, 1)) std::abort();
  return 0;
}
