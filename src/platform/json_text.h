// Texts in JSON output: the one quoting every JSON writer of the program uses.
#ifndef PXVIEW_PLATFORM_JSON_TEXT_H_
#define PXVIEW_PLATFORM_JSON_TEXT_H_

#include <string>

namespace px {

// `text` as a JSON string in UTF-8, with its double quotes: `"` and `\` are
// escaped, control characters written as \u00XX; a character beyond the
// first 65536 codes is written as its four UTF-8 bytes, never as two halves.
std::string JsonString(const std::u16string& text);

}  // namespace px

#endif  // PXVIEW_PLATFORM_JSON_TEXT_H_
