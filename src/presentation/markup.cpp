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

std::u16string MarkupDecode(std::u16string_view text) {
  // One pass from left to right, so a decoded "&" never starts another reference.
  std::u16string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text.substr(i, 5) == u"&amp;") {
      decoded += u'&';
      i += 5;
      continue;
    }
    size_t end = text.substr(i, 2) == u"&#" ? text.find(u';', i + 2) : std::u16string_view::npos;
    bool digits = end != std::u16string_view::npos && end > i + 2 && end <= i + 7;
    for (size_t d = i + 2; digits && d < end; ++d) digits = text[d] >= u'0' && text[d] <= u'9';
    if (!digits) {
      decoded += text[i++];
      continue;
    }
    uint32_t code = 0;
    for (size_t d = i + 2; d < end; ++d) code = code * 10 + (text[d] - u'0');
    if (code > 0xFFFF) {
      decoded += text[i++];
      continue;
    }
    decoded += static_cast<char16_t>(code);
    i = end + 1;
  }
  return decoded;
}

std::u16string MarkupToLabel(std::u16string_view text) {
  std::u16string label = DecodeNumericReferences(text);
  ReplaceAll(label, u"&nbsp;", u" ");
  for (std::u16string_view br : {u"<br>", u"<br />", u"<br/>", u"\r\n", u"\r", u"\n"}) ReplaceAll(label, br, u" ");
  ReplaceAll(label, u"\\\"", u"\"");
  for (std::u16string_view tag : {u"<b>", u"</b>", u"<u>", u"</u>"}) ReplaceAll(label, tag, u"");
  ReplaceAll(label, u"&amp;", u"&");
  return Trim(label);
}

}  // namespace px
