// Keys that match the fields of a table to texts without converting the
// fields. A text's key is its own units narrowed to bytes when it is ASCII,
// else a mark byte (0xFF, which no ASCII key holds) and its UTF-16 units. A
// field's key is the key of the text it reads as: for a field of ASCII bytes
// in a table that reads ASCII as itself that is the field's bytes, untouched;
// any other field is converted. So two keys are equal exactly when the texts
// are.
#ifndef PXVIEW_SURVEY_FIELD_KEY_H_
#define PXVIEW_SURVEY_FIELD_KEY_H_

#include <string>
#include <string_view>

namespace px {

class CCsvTable;

std::string TextKey(std::u16string_view text);

// Whether two keys are the same bytes. Keys are mostly a few bytes, where a
// call to memcmp costs more than the loop.
inline bool KeysEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Whether a field of `table` whose bytes are `bytes` has them as its key,
// so that nothing need be converted (or formed) to compare it.
bool FieldBytesAreKey(const CCsvTable& table, std::string_view bytes);

// The key of the field (an absent field reads as ""): a view into the
// table's bytes, or into `*formed` when it had to be formed.
std::string_view FieldKey(const CCsvTable& table, int row, int column, std::string* formed);

// Whether the field's key is `key`; for an ASCII key mostly one comparison
// of bytes.
bool FieldMatches(const CCsvTable& table, int row, int column, std::string_view key);

}  // namespace px

#endif  // PXVIEW_SURVEY_FIELD_KEY_H_
