// Character-level rules of the survey script language: white space, letters,
// digits and number literals. The evaluator reads the text directly with these.
#ifndef PXVIEW_SCRIPT_SCRIPT_TEXT_H_
#define PXVIEW_SCRIPT_SCRIPT_TEXT_H_

#include "script/script_value.h"

namespace px {

// White space is exactly TAB, LF, CR and SPACE.
inline bool IsScriptSpace(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
// Letters are A-Z and a-z only; they start keywords, variables and calls.
inline bool IsScriptLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
inline bool IsScriptDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads the number literal starting at *cursor (a digit) and leaves *cursor on
// the character that ended it, never beyond end. "." and "," are decimal
// separators, a space inside the literal is passed over ("1 000"), "0x" starts
// hexadecimal, and a later X acts as a decimal separator. Int digits wrap
// around in 32 bits.
CScriptValue ReadNumberLiteral(const char16_t** cursor, const char16_t* end);

}  // namespace px

#endif  // PXVIEW_SCRIPT_SCRIPT_TEXT_H_
