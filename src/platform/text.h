// Text conversion and formatting shared by every layer.
//
// Texts live in memory as UTF-16 (std::u16string). Survey files, logic files and
// the upload file are single-byte text in the device's ANSI code page:
// Windows-1252 unless PXVIEW_CODEPAGE names another iconv code page.
#ifndef PXVIEW_PLATFORM_TEXT_H_
#define PXVIEW_PLATFORM_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace px {

// The iconv name of the device's ANSI code page ("CP1252" by default).
std::string AnsiCodePage();

// Converts bytes of the ANSI code page to UTF-16, one unit per byte in a
// single-byte code page. Bytes the code page does not define become U+FFFD.
std::u16string AnsiToUtf16(std::string_view bytes);

// The same for a piece of a longer input: a multi-byte character cut off at
// the end of `bytes` is left unconverted, its length stored in `unfinished`,
// so the caller can put it before the next piece.
std::u16string AnsiToUtf16(std::string_view bytes, size_t* unfinished);

// Whether `bytes` holds only ASCII (no byte from 0x80).
bool IsAscii(std::string_view bytes);

// Whether the ANSI code page reads every ASCII byte as itself (all Windows
// code pages do; an exotic PXVIEW_CODEPAGE may not), so that ASCII bytes
// can stand for their text.
bool AnsiKeepsAscii();

// Appends `bytes` of the ANSI code page to `out` in UTF-8: the text of
// Utf16ToUtf8(AnsiToUtf16(bytes)). A code page that reads ASCII as itself and
// every other byte alone as one character (Windows-1252 and the other
// single-byte pages) goes through a table of those bytes, without iconv.
void AppendAnsiAsUtf8(std::string_view bytes, std::string* out);

// Whether PXVIEW_CODEPAGE names the code page; without it, files are
// read in Windows-1252.
bool CodePageConfigured();

// Whether the ANSI code page defines every byte sequence of `bytes`.
bool IsValidInCodePage(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Converts UTF-16 to the ANSI code page. Characters the code page cannot
// represent become '?'.
std::string Utf16ToAnsi(std::u16string_view text);

// UTF-8 <-> UTF-16, for the command line, Qt-free tests and file names.
// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Appends the UTF-8 of `text` to `out`: for output put together from many
// texts without a string of its own for each.
void AppendUtf16AsUtf8(std::u16string_view text, std::string* out);

// Longest text a printf-style format may produce; longer results are cut.
constexpr size_t kMaxFormattedLength = 1024;

// One argument of Format: an integer, a floating-point number or a text.
class FormatArg {
 public:
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  FormatArg(T v) : value_(static_cast<int64_t>(v)) {}  // NOLINT
  FormatArg(double v) : value_(v) {}                    // NOLINT
  FormatArg(const char16_t* v) : value_(std::u16string_view(v ? v : u"")) {}  // NOLINT
  FormatArg(std::u16string_view v) : value_(v) {}       // NOLINT
  FormatArg(const std::u16string& v) : value_(std::u16string_view(v)) {}  // NOLINT

  const std::variant<int64_t, double, std::u16string_view>& value() const { return value_; }

 private:
  std::variant<int64_t, double, std::u16string_view> value_;
};

// One printf conversion as written: "%", flags, width, "." precision, length
// modifiers and the conversion letter. The one reader of that shape, for
// Format and for the texts that take a single number.
struct PrintfConversion {
  static constexpr int kNone = -1;
  static constexpr int kFromArgument = -2;  // written as '*'

  std::string flags;       // of "-+ #0"
  int width = kNone;       // at most 4096
  int precision = kNone;   // at most 4096
  std::string length;      // of "lhI64", as written
  char16_t letter = 0;
  size_t size = 0;         // from '%' through the letter; 0 when the text ends first
};
// Reads the conversion whose '%' stands at `text[percent]`.
PrintfConversion ParseConversion(std::u16string_view text, size_t percent);

// printf-style formatting into UTF-16 with the usual flags, width and precision
// for %d %i %u %x %X %o %c %s %f %e %g %%. Length modifiers (l, ll, h) are
// accepted and ignored. A missing argument formats as 0 or the empty text.
// The result is cut at kMaxFormattedLength units.
std::u16string FormatV(std::u16string_view format, const std::vector<FormatArg>& args);

template <typename... Args>
std::u16string Format(std::u16string_view format, const Args&... args) {
  return FormatV(format, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace px

#endif  // PXVIEW_PLATFORM_TEXT_H_
