// The UI text tables compiled into the program, in the text data format of
// ui_text.h: English (L09) and German (L07) as UTF-16LE with line feeds and no
// byte-order mark, Arabic (L01) as 8-bit text with CR LF whose Arabic texts
// are numeric references.
#ifndef PXVIEW_PRESENTATION_UI_TEXT_BUILTIN_H_
#define PXVIEW_PRESENTATION_UI_TEXT_BUILTIN_H_

#include <string>
#include <string_view>

namespace px {

// The data of the built-in table named `name` (such as u"L09"), or null.
const std::string* FindBuiltInUITextTable(std::u16string_view name);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_UI_TEXT_BUILTIN_H_
