#include "platform/json_text.h"

#include <cstdio>

#include "platform/text.h"

namespace px {

std::string JsonString(const std::u16string& text) {
  std::string out = "\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += Utf16ToUtf8(std::u16string(1, c));
    }
  }
  return out + "\"";
}

}  // namespace px
