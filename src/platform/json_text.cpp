#include "platform/json_text.h"

#include <cstdio>

#include "platform/text.h"

namespace px {

std::string JsonString(const std::u16string& text) {
  std::string out = "\"";
  // Plain characters are converted a run at a time, so a surrogate pair
  // stays one character in UTF-8 (a lone half becomes U+FFFD).
  size_t run = 0;
  auto flush = [&](size_t end) {
    if (end > run) out += Utf16ToUtf8(std::u16string_view(text).substr(run, end - run));
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'"' && c != u'\\' && c >= 0x20) continue;
    flush(i);
    run = i + 1;
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    }
  }
  flush(text.size());
  return out + "\"";
}

}  // namespace px
