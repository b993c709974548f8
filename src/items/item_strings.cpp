#include "items/item_strings.h"

namespace px {

std::u16string RemoveChars(const std::u16string& text, const std::u16string& chars) {
  std::u16string out;
  for (char16_t c : text) {
    if (chars.find(c) == std::u16string::npos) out += c;
  }
  return out;
}

}  // namespace px
