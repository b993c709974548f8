#include "presentation/markup.h"

#include <cstdint>

#include "platform/strings.h"

namespace px {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Appends the character `code` as UTF-16: a character beyond the first 65536
// codes as its surrogate pair, as the text holds it in memory.
void AppendCodePoint(std::u16string& text, uint32_t code) {
  if (code >= 0x10000) {
    text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
  } else {
    text.push_back(static_cast<char16_t>(code));
  }
}

void AppendReference(std::u16string& text, uint32_t code) {
  text += u"&#";
  for (char ch : std::to_string(code)) text += static_cast<char16_t>(ch);
  text += u';';
}

}  // namespace

std::u16string DecodeNumericReferences(std::u16string_view text) {
  constexpr uint32_t kLastCode = 0x10FFFF;
  std::u16string result;
  size_t done = 0;
  for (size_t start = text.find(u"&#"); start != std::u16string_view::npos;) {
    size_t end = text.find(u';', start + 2);
    if (end == std::u16string_view::npos) break;  // no later reference can close either
    uint16_t wrapped = 0;
    uint32_t code = 0;  // stops growing once beyond every character
    for (size_t i = start + 2; i < end; ++i) {
      if (text[i] < u'0' || text[i] > u'9') continue;
      wrapped = static_cast<uint16_t>(wrapped * 10 + (text[i] - u'0'));
      if (code <= kLastCode) code = code * 10 + (text[i] - u'0');
    }
    result.append(text.substr(done, start - done));
    // One reference per character beyond the first 65536 codes; a pair of
    // references to surrogate halves, as older files hold, yields the same pair.
    AppendCodePoint(result, code <= kLastCode ? code : wrapped);
    done = end + 1;
    start = text.find(u"&#", done);
  }
  result.append(text.substr(done));
  return result;
}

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
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'&') {
      encoded += u"&amp;";
    } else if (c >= 32 && c <= 126) {
      encoded += c;
    } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendReference(encoded, 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else {
      AppendReference(encoded, c);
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
    bool digits = end != std::u16string_view::npos && end > i + 2 && end <= i + 9;
    for (size_t d = i + 2; digits && d < end; ++d) digits = text[d] >= u'0' && text[d] <= u'9';
    if (!digits) {
      decoded += text[i++];
      continue;
    }
    uint32_t code = 0;
    for (size_t d = i + 2; d < end; ++d) code = code * 10 + (text[d] - u'0');
    if (code > 0x10FFFF) {
      decoded += text[i++];
      continue;
    }
    AppendCodePoint(decoded, code);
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
