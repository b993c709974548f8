// Small text helpers on UTF-16 texts: trimming, case mapping, case-insensitive
// comparison and the C library's lenient decimal parse.
#ifndef PXVIEW_PLATFORM_STRINGS_H_
#define PXVIEW_PLATFORM_STRINGS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace px {

// White space as the wide-character classification sees it: the ASCII
// controls \t \n \v \f \r, the blank, and the Unicode space separators
// (U+0085, U+00A0 no-break space, U+1680, U+2000..U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000).
bool IsWhiteSpace(char16_t c);

std::u16string Trim(std::u16string_view text);
// The same as a view into `text`.
std::u16string_view TrimView(std::u16string_view text);

// Replaces every occurrence of `from` (not empty) from left to right; replaced
// text is not searched again.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to);

// Simple one-to-one case mapping of each UTF-16 unit: ASCII and Latin-1 by
// rule (ÿ upper-cases to U+0178, µ to U+039C, ß stays), the rest of the Basic
// Multilingual Plane by the Unicode tables. Surrogate units are kept.
char16_t ToLower(char16_t c);
char16_t ToUpper(char16_t c);
std::u16string ToLower(std::u16string_view text);
std::u16string ToUpper(std::u16string_view text);

// Compares unit by unit after lower-casing both sides: <0, 0 or >0.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// Reads a decimal integer as wcstol does with base 10: leading white space, an
// optional sign, then digits up to the first other character. Returns 0 when
// no digit follows; values beyond the int range are clamped to it. `end`, when
// given, receives the index after the last digit read (0 when none was read).
int ParseInt(std::u16string_view text, size_t* end = nullptr);

}  // namespace px

#endif  // PXVIEW_PLATFORM_STRINGS_H_
