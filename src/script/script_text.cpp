/*
 * Scans one number literal in a single pass, keeping whole digits and fraction digits apart and
 * joining them at the end.
 */
#include "script/script_text.h"

namespace px {

namespace {

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

CScriptValue ReadNumberLiteral(const char16_t** cursor, const char16_t* end) {
  const char16_t* p = *cursor;
  uint32_t whole = 0;  // unsigned so that long literals wrap instead of overflowing
  bool is_double = false;
  uint32_t base = 10;
  double divisor = 10.0;
  double fraction = 0.0;
  for (; p < end; ++p) {
    char16_t c = *p;
    if (IsScriptDigit(c)) {
      if (is_double) {
        // For "2,75" the fraction grows by 7/10 and then 5/100, giving 2.75.
        fraction += (c - u'0') / divisor;
        divisor *= base;
      } else {
        whole = whole * base + (c - u'0');
      }
      continue;
    }
    c = UpperAscii(c);
    if (base == 16) {
      if (c < u'A' || c > u'F') break;
      // 'A' is 65, so subtracting 55 gives 10; "0x1F" becomes 1 * 16 + 15 = 31.
      whole = whole * 16 + (c - 55);
    } else if (c == u'.' || c == u',') {
      is_double = true;
    } else if (c == u'X') {
      if (!is_double && whole == 0) {
        base = 16;
      } else {
        is_double = true;
      }
    } else if (c != u' ') {
      break;
    }
  }
  *cursor = p;
  int32_t value = static_cast<int32_t>(whole);
  return is_double ? CScriptValue::Double(value + fraction) : CScriptValue::Int(value);
}

}  // namespace px
