#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace px {
namespace {

// One iconv descriptor per direction and thread: opening one costs far more
// than converting a field.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts in; on an invalid or unconvertible sequence writes `replacement`
  // and skips `skip` input bytes. With `unfinished`, an incomplete sequence at
  // the end is left unconverted and its length stored there. `clean` is
  // cleared when anything had to be replaced.
  std::string Run(const char* in, size_t in_left, const std::string& replacement, size_t skip,
                  size_t* unfinished = nullptr, bool* clean = nullptr) {
    if (unfinished) *unfinished = 0;
    std::string out;
    if (!ok()) return out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[4096];
    char* src = const_cast<char*>(in);
    while (in_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      size_t r = iconv(cd_, &src, &in_left, &dst, &dst_left);
      out.append(buffer, dst - buffer);
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      if (errno == EINVAL && unfinished) {
        *unfinished = in_left;
        break;
      }
      // EILSEQ or EINVAL (truncated input): replace and move on.
      if (clean) *clean = false;
      out += replacement;
      size_t n = skip < in_left ? skip : in_left;
      src += n;
      in_left -= n;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    // A converter may hold a character back (Windows-1258 waits for a
    // combining mark to follow): it comes out here, not lost at the reset.
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &dst, &dst_left);
    out.append(buffer, dst - buffer);
    return out;
  }

 private:
  iconv_t cd_;
};

constexpr char kUtf16[] = "UTF-16LE";

std::u16string FromLe(const std::string& bytes) {
  std::u16string s(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return s;
}

std::string ToLe(std::u16string_view s) {
  std::string bytes(s.size() * 2, '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    bytes[2 * i] = static_cast<char>(s[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
  }
  return bytes;
}

const std::string kReplacementLe("\xFD\xFF", 2);

Converter& AnsiDecoder() {
  thread_local Converter c(kUtf16, AnsiCodePage());
  return c;
}
Converter& AnsiEncoder() {
  thread_local Converter c(AnsiCodePage(), kUtf16);
  return c;
}
Converter& Utf8Decoder() {
  thread_local Converter c(kUtf16, "UTF-8");
  return c;
}

}  // namespace

bool AnsiKeepsAscii() {
  thread_local const bool keeps = [] {
    Converter& c = AnsiDecoder();
    if (!c.ok()) return true;
    std::string ascii;
    for (int b = 1; b < 0x80; ++b) ascii += static_cast<char>(b);
    return FromLe(c.Run(ascii.data(), ascii.size(), kReplacementLe, 1)) == std::u16string(ascii.begin(), ascii.end());
  }();
  return keeps;
}

namespace {

// The UTF-8 and UTF-16 forms of every byte from 0x80 of a single-byte code page.
struct HighBytes {
  bool usable = false;  // false: a multi-byte or stateful code page, or one that changes ASCII
  bool one_unit_each = false;  // usable, and every byte is one UTF-16 unit
  std::string utf8[0x80];
  char16_t utf16[0x80] = {};
};

// The converter's reading of `bytes`; an unknown code page keeps them as
// Latin-1 rather than lose them.
std::u16string ConvertAnsi(std::string_view bytes) {
  Converter& c = AnsiDecoder();
  if (!c.ok()) return std::u16string(bytes.begin(), bytes.end());
  return FromLe(c.Run(bytes.data(), bytes.size(), kReplacementLe, 1));
}

HighBytes BuildHighBytes() {
  HighBytes table;
  if (!AnsiKeepsAscii()) return table;
  std::u16string texts[0x100];  // each byte read alone
  for (int b = 0; b < 0x80; ++b) texts[b] = static_cast<char16_t>(b);
  for (int b = 0x80; b < 0x100; ++b) {
    const char byte = static_cast<char>(b);
    size_t unfinished = 0;
    texts[b] = AnsiToUtf16(std::string_view(&byte, 1), &unfinished);
    if (unfinished || texts[b].empty()) return table;  // a lead byte, or one the converter holds back
    table.utf8[b - 0x80] = Utf16ToUtf8(texts[b]);
    table.utf16[b - 0x80] = texts[b].size() == 1 ? texts[b][0] : u'\0';
  }
  // A byte must read the same among others: no shift states, no combining.
  // (The converter gives whole surrogate pairs, so texts that join in UTF-16
  // join in UTF-8 too.)
  std::string pairs;
  std::u16string expected;
  pairs.reserve(2 * 0x80 * 0x83);
  expected.reserve(2 * pairs.capacity());
  auto add = [&](int first, int second) {
    pairs += {static_cast<char>(first), static_cast<char>(second)};
    expected += texts[first];
    expected += texts[second];
  };
  for (int lead : {0x41, 0x61, 0x7E}) {
    for (int b = 0x80; b < 0x100; ++b) add(lead, b);
  }
  for (int b = 0x80; b < 0x100; ++b) {
    for (int c = 0x80; c < 0x100; ++c) add(b, c);
  }
  table.usable = ConvertAnsi(pairs) == expected;
  table.one_unit_each = table.usable;
  for (char16_t unit : table.utf16) table.one_unit_each = table.one_unit_each && unit != u'\0';
  return table;
}

const HighBytes& AnsiHighBytes() {
  thread_local const HighBytes table = BuildHighBytes();
  return table;
}

}  // namespace

// Plain ASCII needs no converter: most texts in the program's files are
// ASCII (answers are stored in their export form), and a converter call per
// line is the slow part of reading them.
bool IsAscii(std::string_view bytes) {
  // A word of eight bytes at a time: whole survey files are asked.
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= bytes.size(); i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if (word & kHighBits) return false;
  }
  for (; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  }
  return true;
}

std::string AnsiCodePage() {
  const char* env = std::getenv("PXVIEW_CODEPAGE");
  return env && *env ? env : "CP1252";
}

bool CodePageConfigured() {
  const char* env = std::getenv("PXVIEW_CODEPAGE");
  return env && *env;
}

bool IsValidInCodePage(std::string_view bytes) {
  Converter& c = AnsiDecoder();
  if (!c.ok()) return true;  // an unknown code page reads every byte as Latin-1
  bool clean = true;
  c.Run(bytes.data(), bytes.size(), kReplacementLe, 1, nullptr, &clean);
  return clean;
}

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int more;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      if (b == 0xE0) low = 0xA0;   // overlong
      if (b == 0xED) high = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      if (b == 0xF0) low = 0x90;   // overlong
      if (b == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    if (bytes.size() - i <= static_cast<size_t>(more)) return false;  // cut off at the end
    for (int k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

std::u16string AnsiToUtf16(std::string_view bytes) {
  if (IsAscii(bytes) && AnsiKeepsAscii()) return std::u16string(bytes.begin(), bytes.end());
  // A single-byte code page reads through its table, in one pass into a
  // text of its final size. Making the table costs about what a few hundred
  // texts through the converter cost: the first ones go there.
  constexpr int kTextsBeforeTable = 500;
  thread_local int converted = 0;
  if (converted < kTextsBeforeTable) {
    ++converted;
    return ConvertAnsi(bytes);
  }
  const HighBytes& high = AnsiHighBytes();
  if (!high.one_unit_each) return ConvertAnsi(bytes);
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    text[i] = b < 0x80 ? static_cast<char16_t>(b) : high.utf16[b - 0x80];
  }
  return text;
}

std::u16string AnsiToUtf16(std::string_view bytes, size_t* unfinished) {
  Converter& c = AnsiDecoder();
  if (!c.ok()) {
    *unfinished = 0;
    return ConvertAnsi(bytes);
  }
  return FromLe(c.Run(bytes.data(), bytes.size(), kReplacementLe, 1, unfinished));
}

void AppendAnsiAsUtf8(std::string_view bytes, std::string* out) {
  const HighBytes& high = AnsiHighBytes();
  if (!high.usable) {
    *out += Utf16ToUtf8(AnsiToUtf16(bytes));
    return;
  }
  size_t plain = 0;  // start of the ASCII bytes not appended yet
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    out->append(bytes.data() + plain, i - plain);
    *out += high.utf8[b - 0x80];
    plain = i + 1;
  }
  out->append(bytes.data() + plain, bytes.size() - plain);
}

std::string Utf16ToAnsi(std::u16string_view text) {
  Converter& c = AnsiEncoder();
  // A character outside the basic plane is one '?', not one per surrogate.
  std::u16string units;
  units.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] < 0xE000;
    units += pair ? u'?' : text[i];
    if (pair) ++i;
  }
  text = units;
  std::string le = ToLe(text);
  if (!c.ok()) {
    std::string out;
    for (char16_t u : text) out += u < 0x100 ? static_cast<char>(u) : '?';
    return out;
  }
  return c.Run(le.data(), le.size(), "?", 2);
}

std::u16string Utf8ToUtf16(std::string_view text) {
  if (IsAscii(text)) return std::u16string(text.begin(), text.end());
  return FromLe(Utf8Decoder().Run(text.data(), text.size(), kReplacementLe, 1));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf16AsUtf8(text, &out);
  return out;
}

// By hand: a converter call costs more than the conversion of a short text.
void AppendUtf16AsUtf8(std::u16string_view text, std::string* out) {
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xE000) {
      const bool pair = c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
      c = pair ? 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00) : 0xFFFD;
    }
    if (c < 0x80) {
      *out += static_cast<char>(c);
    } else if (c < 0x800) {
      *out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      *out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      *out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
               static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
}

namespace {

struct Conversion {
  std::string flags;
  int width = -1;
  int precision = -1;
  char conv = 0;
};

void Pad(std::u16string& out, std::u16string_view body, const Conversion& conversion) {
  size_t width = conversion.width > 0 ? static_cast<size_t>(conversion.width) : 0;
  bool left = conversion.flags.find('-') != std::string::npos;
  size_t pad = body.size() < width ? width - body.size() : 0;
  if (!left) out.append(pad, u' ');
  out.append(body);
  if (left) out.append(pad, u' ');
}

// Numbers are formatted by the C library from a rebuilt ASCII format.
std::u16string Number(const Conversion& conversion, const FormatArg* arg) {
  std::string f = "%" + conversion.flags;
  if (conversion.width >= 0) f += std::to_string(conversion.width);
  if (conversion.precision >= 0) f += "." + std::to_string(conversion.precision);
  char buf[512];
  bool is_float = std::strchr("fFeEgG", conversion.conv) != nullptr;
  int64_t i = 0;
  double d = 0;
  if (arg) {
    if (auto p = std::get_if<int64_t>(&arg->value())) {
      i = *p;
      d = static_cast<double>(*p);
    } else if (auto q = std::get_if<double>(&arg->value())) {
      d = *q;
      i = static_cast<int64_t>(*q);
    }
  }
  if (is_float) {
    f += conversion.conv;
    std::snprintf(buf, sizeof buf, f.c_str(), d);
  } else if (conversion.conv == 'd' || conversion.conv == 'i') {
    f += "lld";
    std::snprintf(buf, sizeof buf, f.c_str(), static_cast<long long>(static_cast<int32_t>(i)));
  } else {
    // %u %x %X %o see the value as the 32-bit unsigned int the device passes.
    f += "ll";
    f += conversion.conv;
    std::snprintf(buf, sizeof buf, f.c_str(), static_cast<unsigned long long>(static_cast<uint32_t>(i)));
  }
  return std::u16string(buf, buf + std::strlen(buf));
}

}  // namespace

PrintfConversion ParseConversion(std::u16string_view text, size_t percent) {
  PrintfConversion written;
  size_t pos = percent + 1;
  auto is_any_of = [&](const char* set) {
    return pos < text.size() && text[pos] != 0 && text[pos] < 0x80 && std::strchr(set, static_cast<char>(text[pos]));
  };
  while (is_any_of("-+ #0")) written.flags += static_cast<char>(text[pos++]);
  auto read_number = [&](int& target) {
    if (pos < text.size() && text[pos] == u'*') {
      target = PrintfConversion::kFromArgument;
      ++pos;
      return;
    }
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
      target = (target < 0 ? 0 : target) * 10 + (text[pos++] - u'0');
      if (target > 4096) target = 4096;
    }
  };
  read_number(written.width);
  if (pos < text.size() && text[pos] == u'.') {
    ++pos;
    written.precision = 0;
    read_number(written.precision);
  }
  while (is_any_of("lhI64")) written.length += static_cast<char>(text[pos++]);
  if (pos >= text.size()) return written;
  written.letter = text[pos];
  written.size = pos + 1 - percent;
  return written;
}

std::u16string FormatV(std::u16string_view format, const std::vector<FormatArg>& args) {
  std::u16string out;
  size_t next = 0;
  size_t pos = 0;
  auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
  auto resolve = [&](int number) {
    if (number != PrintfConversion::kFromArgument) return number;
    const FormatArg* a = take();
    const int64_t* v = a ? std::get_if<int64_t>(&a->value()) : nullptr;
    return v ? static_cast<int>(*v) : 0;
  };
  while (pos < format.size() && out.size() < kMaxFormattedLength) {
    char16_t c = format[pos++];
    if (c != u'%' || pos >= format.size()) {
      out += c;
      continue;
    }
    if (format[pos] == u'%') {
      out += u'%';
      ++pos;
      continue;
    }
    PrintfConversion written = ParseConversion(format, pos - 1);
    if (written.size == 0) break;
    pos += written.size - 1;
    Conversion conversion;
    conversion.flags = written.flags;
    conversion.width = resolve(written.width);
    conversion.precision = resolve(written.precision);
    char16_t conv = written.letter;
    conversion.conv = conv < 0x80 ? static_cast<char>(conv) : '?';
    switch (conversion.conv) {
      case 's':
      case 'S': {
        const FormatArg* a = take();
        std::u16string_view s;
        if (a) {
          if (auto p = std::get_if<std::u16string_view>(&a->value())) s = *p;
        }
        if (conversion.precision >= 0 && s.size() > static_cast<size_t>(conversion.precision)) s = s.substr(0, conversion.precision);
        Pad(out, s, conversion);
        break;
      }
      case 'c':
      case 'C': {
        const FormatArg* a = take();
        char16_t ch = 0;
        if (a) {
          if (auto p = std::get_if<int64_t>(&a->value())) ch = static_cast<char16_t>(*p);
        }
        Pad(out, std::u16string_view(&ch, 1), conversion);
        break;
      }
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        out += Number(conversion, take());
        break;
      default:
        // Unknown conversion: keep the text as written.
        out += u'%';
        out += conv;
        break;
    }
  }
  if (out.size() > kMaxFormattedLength) out.resize(kMaxFormattedLength);
  return out;
}

}  // namespace px
