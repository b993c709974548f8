// Survey texts carry a small HTML-like markup because the back office edits
// them as HTML: entities, line breaks, bold and underline tags. These two
// functions turn such text into display text and answer texts into the
// export form of the upload file.
#ifndef PXVIEW_PRESENTATION_MARKUP_H_
#define PXVIEW_PRESENTATION_MARKUP_H_

#include <string>
#include <string_view>

namespace px {

// Display text of a marked-up text, in this order (matches are case-sensitive):
//  1. Numeric references become characters (DecodeNumericReferences).
//  2. "&nbsp;" becomes a blank.
//  3. "<br>", "<br />" and "<br/>" become CR LF.
//  4. A backslash before a double quote is dropped.
//  5. "<b>", "</b>", "<u>" and "</u>" are removed (upper-case tags stay).
//  6. "&amp;" becomes "&&", then " & " becomes " && ": a control shows "&&" as
//     one ampersand, while a single "&" underlines the character after it.
//  7. "/" becomes " / ", then "  /  " becomes " / ".
//  8. White space is trimmed at both ends.
std::u16string MarkupToPlain(std::u16string_view text);

// Every "&#" digits ";" becomes the character with that code, other characters
// up to ";" ignored; a reference without a closing ";" stays as it is. A code
// beyond 65535 names one character (&#128512; is U+1F600, held as its
// surrogate pair); above the last character (1114111) the digits count in
// 16-bit arithmetic and wrap. Two references to the halves of a surrogate
// pair (&#55357;&#56832;, as older upload files hold) give the same pair.
std::u16string DecodeNumericReferences(std::u16string_view text);

// Export form of a text, character by character: "&" becomes "&amp;", the
// other characters from blank to "~" stay, every other character c becomes
// "&#<c>;", one reference per character also beyond the first 65536 codes
// (U+1F600 is "&#128512;"). A lone surrogate half keeps its own code.
std::u16string MarkupEncode(std::u16string_view text);

// The text MarkupEncode was given: "&#" digits ";" back to its character
// (one reference or, as older upload files hold, two to the halves of a
// surrogate pair give a character beyond 16 bits) and "&amp;" back to "&";
// everything else stays.
std::u16string MarkupDecode(std::u16string_view text);

// A marked-up text as one line of plain text for a label outside the
// program (a dataset's variable and value labels): references decoded,
// "&nbsp;" and line breaks as blanks, the tags removed, "&amp;" as one "&",
// white space trimmed. Unlike display text it keeps "/" and "&" as written.
std::u16string MarkupToLabel(std::u16string_view text);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_MARKUP_H_
