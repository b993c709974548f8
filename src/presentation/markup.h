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
//  1. "&#" digits ";" becomes the character with that code; the digits are
//     accumulated in 16-bit arithmetic, other characters up to ";" ignored. A
//     reference without a closing ";" stays as it is.
//  2. "&nbsp;" becomes a blank.
//  3. "<br>", "<br />" and "<br/>" become CR LF.
//  4. A backslash before a double quote is dropped.
//  5. "<b>", "</b>", "<u>" and "</u>" are removed (upper-case tags stay).
//  6. "&amp;" becomes "&&", then " & " becomes " && ": a control shows "&&" as
//     one ampersand, while a single "&" underlines the character after it.
//  7. "/" becomes " / ", then "  /  " becomes " / ".
//  8. White space is trimmed at both ends.
std::u16string MarkupToPlain(std::u16string_view text);

// Step 1 of MarkupToPlain alone: the numeric references decoded, nothing
// else touched. For texts shown outside the formatted-text controls (message
// boxes, window titles), where "&" and "/" keep their plain meaning.
std::u16string DecodeReferences(std::u16string_view text);

// Export form of a text, unit by unit: "&" becomes "&amp;", the other
// characters from blank to "~" stay, every other unit c becomes "&#<c>;".
std::u16string MarkupEncode(std::u16string_view text);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_MARKUP_H_
