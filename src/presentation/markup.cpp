#include "presentation/markup.h"

#include <cstdint>

#include "platform/strings.h"

namespace px {
namespace {

std::u16string DecodeNumericReferences(std::u16string_view text) {
  std::u16string result;
  size_t done = 0;
  for (size_t start = text.find(u"&#"); start != std::u16string_view::npos;) {
    size_t end = text.find(u';', start + 2);
    if (end == std::u16string_view::npos) break;  // no later reference can close either
    uint16_t code = 0;
    for (size_t i = start + 2; i < end; ++i) {
      if (text[i] >= u'0' && text[i] <= u'9') code = static_cast<uint16_t>(code * 10 + (text[i] - u'0'));
    }
    result.append(text.substr(done, start - done)).push_back(static_cast<char16_t>(code));
    done = end + 1;
    start = text.find(u"&#", done);
  }
  result.append(text.substr(done));
  return result;
}

}  // namespace

std::u16string DecodeReferences(std::u16string_view text) { return DecodeNumericReferences(text); }

std::u16string MarkupToPlain(std::u16string_view text) {
  std::u16string plain = DecodeNumericReferences(text);
  ReplaceAll(plain, u"&nbsp;", u" ");
  for (std::u16string_view br : {u"<br>", u"<br />", u"<br/>"}) ReplaceAll(plain, br, u"\r\n");
  ReplaceAll(plain, u"\\\"", u"\"");
  for (std::u16string_view tag : {u"<b>", u"</b>", u"<u>", u"</u>"}) ReplaceAll(plain, tag, u"");
  ReplaceAll(plain, u"&amp;", u"&&");
  ReplaceAll(plain, u" & ", u" && ");
  ReplaceAll(plain, u"/", u" / ");
  ReplaceAll(plain, u"  /  ", u" / ");
  return Trim(plain);
}

std::u16string MarkupEncode(std::u16string_view text) {
  std::u16string encoded;
  encoded.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'&') {
      encoded += u"&amp;";
    } else if (c >= 32 && c <= 126) {
      encoded += c;
    } else {
      encoded += u"&#";
      for (char ch : std::to_string(static_cast<unsigned>(c))) encoded += static_cast<char16_t>(ch);
      encoded += u';';
    }
  }
  return encoded;
}

}  // namespace px
