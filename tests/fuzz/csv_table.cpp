// The table reader on a memory buffer: any bytes must read or fail cleanly,
// and every field of every row must be readable afterwards.
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "survey/csv_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  px::CCsvTable table;
  if (!table.OpenMemory(reinterpret_cast<const char*>(data), size)) return 0;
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
  return 0;
}
