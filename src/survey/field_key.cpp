#include "survey/field_key.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"
#include "survey/csv_table.h"

namespace px {

std::string TextKey(std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; })) {
    return std::string(text.begin(), text.end());
  }
  std::string key(1 + 2 * text.size(), '\xFF');
  std::memcpy(key.data() + 1, text.data(), 2 * text.size());
  return key;
}

bool FieldBytesAreKey(const CCsvTable& table, std::string_view bytes) {
  return table.ReadsAsciiAsItself() && IsAscii(bytes);
}

std::string_view FieldKey(const CCsvTable& table, int row, int column, std::string* formed) {
  const std::string_view bytes = table.GetFieldBytes(row, column);
  if (FieldBytesAreKey(table, bytes)) return bytes;
  *formed = TextKey(table.GetFieldText(row, column));
  return *formed;
}

bool FieldMatches(const CCsvTable& table, int row, int column, std::string_view key) {
  const std::string_view field = table.GetFieldBytes(row, column);
  if (field.data() && table.ReadsAsciiAsItself() && IsAscii(key)) {
    if (KeysEqual(field, key)) return true;
    // Other ASCII bytes read as another text; only a converted field may still match.
    if (IsAscii(field)) return false;
  }
  std::string formed;
  return KeysEqual(FieldKey(table, row, column, &formed), key);
}

}  // namespace px
