#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace px {
namespace {

// The code page is taken once per thread, so `read` runs in a fresh thread
// with PXVIEW_CODEPAGE naming `code_page` (the default when empty).
void InCodePage(const char* code_page, const std::function<void()>& read) {
  if (*code_page) setenv("PXVIEW_CODEPAGE", code_page, 1);
  std::thread reader(read);
  reader.join();
  unsetenv("PXVIEW_CODEPAGE");
}

TEST(AnsiText, EveryDefinedWindows1252ByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    std::string byte(1, static_cast<char>(b));
    std::u16string wide = AnsiToUtf16(byte);
    // ASSERT ends the test here, because the next line reads wide[0].
    ASSERT_EQ(wide.size(), 1u) << b;
    if (wide[0] == 0xFFFD) continue;  // 0x81, 0x8D, 0x8F, 0x90, 0x9D have no character
    EXPECT_EQ(Utf16ToAnsi(wide), byte) << b;
  }
  // 0x80 must give the euro sign and not U+0080, which tells this code page from Latin-1.
  EXPECT_EQ(AnsiToUtf16("\x80\xE4\xDF"), u"\u20AC\u00E4\u00DF");
}

TEST(AnsiText, AByteFrom0x80AnywhereIsNoAscii) {
  for (size_t size = 0; size < 26; ++size) {
    std::string bytes(size, 'a');
    EXPECT_TRUE(IsAscii(bytes)) << size;
    for (size_t at = 0; at < size; ++at) {
      for (char high : {'\x80', '\xFF'}) {
        std::string one = bytes;
        one[at] = high;
        EXPECT_FALSE(IsAscii(one)) << size << " " << at;
      }
    }
  }
}

TEST(AnsiText, UnrepresentableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(Utf16ToAnsi(u"a\u4E2Db"), "a?b");
  // The character takes two UTF-16 units, yet the pair gives one question mark, not two.
  EXPECT_EQ(Utf16ToAnsi(u"\U0001F600"), "?");
}

TEST(Utf8Text, RoundTripsAndReplacesInvalidBytes) {
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("M\xC3\xBCller \xF0\x9F\x98\x80")), "M\xC3\xBCller \xF0\x9F\x98\x80");
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape.
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
}

TEST(Utf8Text, WellFormedIsTold) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain", true},
      {"M\xC3\xBCller", true},
      {"\xD9\x8A\xD9\x88\xD9\x85", true},    // Arabic
      {"\xF0\x9F\x98\x80", true},              // beyond the basic plane
      {"M\xFCller", false},                     // Windows-1252
      {"\xC3", false},                          // cut off
      {"\xC0\xAF", false},                      // overlong
      {"\xE0\x80\xAF", false},                  // overlong
      {"\xED\xA0\x80", false},                  // a surrogate
      {"\xF4\x90\x80\x80", false},              // above U+10FFFF
      {"\xBF", false},                          // a continuation alone
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(AnsiText, TheDefaultCodePageLacksFiveBytes) {
  EXPECT_TRUE(IsValidInCodePage("M\xFCller \x80 \x8A"));
  for (const char* lacking : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"}) EXPECT_FALSE(IsValidInCodePage(lacking));
}

TEST(Format, FormatsLikePrintf) {
  struct Case {
    std::u16string got;
    std::u16string want;
  };
  // Among the edge cases, -1 under %u shows as 2^32 - 1, and a %i with no argument left shows as
  // 0.
  const Case cases[] = {
      {Format(u"Q%i", 3), u"Q3"},
      {Format(u"%s (%i)", u"Brand", 12), u"Brand (12)"},
      {Format(u"%05d|%-4s|%4s", 42, u"ab", u"cd"), u"00042|ab  |  cd"},
      {Format(u"%x %X %u", 255, 255, -1), u"ff FF 4294967295"},
      {Format(u"%.2f %g", 2.5, 0.5), u"2.50 0.5"},
      {Format(u"100%% %c", u'\u00E4'), u"100% \u00E4"},
      {Format(u"%s|%i", std::u16string(u"x")), u"x|0"},
      {Format(u"%.3s", u"abcdef"), u"abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << Utf16ToUtf8(c.want);
}

TEST(Format, CutsAt1024Units) {
  std::u16string long_text(3000, u'x');
  EXPECT_EQ(Format(u"%s", long_text).size(), kMaxFormattedLength);
  // The limit counts the whole result, not one argument: 2 + 1023 = 1025 units, so one is cut.
  EXPECT_EQ(Format(u"ab%s", std::u16string(1023, u'y')).size(), kMaxFormattedLength);
  EXPECT_EQ(Format(u"%s", std::u16string(1024, u'z')).size(), 1024u);
}

// A half of a pair without its other half is one U+FFFD, wherever it stands;
// pairs become their four bytes. Appending gives the same bytes.
TEST(Text, Utf16ToUtf8ReplacesEachLoneHalf) {
  struct Case {
    std::u16string text;
    std::string utf8;
  };
  const Case cases[] = {
      {u"a\u00FC\u20AC\U0001F600z", "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80z"},
      {std::u16string(u"a") + char16_t(0xD83D) + u"b", "a\xEF\xBF\xBD" "b"},
      {std::u16string(u"a") + char16_t(0xDE00) + u"b", "a\xEF\xBF\xBD" "b"},
      {std::u16string(u"a") + char16_t(0xD83D), "a\xEF\xBF\xBD"},
      {std::u16string(1, char16_t(0xDE00)) + char16_t(0xD83D), "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {std::u16string(1, char16_t(0xD83D)) + char16_t(0xD83D) + char16_t(0xDE00), "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0x7FF)) + char16_t(0x800) + char16_t(0xFFFF), "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.text), c.utf8) << c.utf8;
    // Appended, the same bytes follow what the output held.
    std::string appended = "\xC3\xBC";
    AppendUtf16AsUtf8(c.text, &appended);
    EXPECT_EQ(appended, "\xC3\xBC" + c.utf8) << c.utf8;
  }
}

// Windows-1258 holds a letter back until it knows no combining mark
// follows: the text's last letter must still arrive, and a letter with its
// mark arrives as one character.
TEST(Text, ACodePageThatHoldsALetterBackLosesNone) {
  std::u16string last, marked;
  InCodePage("CP1258", [&] {
    last = AnsiToUtf16("ab\xE0");
    marked = AnsiToUtf16("a\xEC");
  });
  EXPECT_EQ(last, u"ab\u00E0");
  EXPECT_EQ(marked, u"\u00E1");
}

// Single-byte code pages read every byte as its own character, among ASCII
// and among each other, with U+FFFD for a byte the page leaves undefined;
// a page whose bytes combine keeps reading them together. The first texts
// and those after them (which may take another way) read the same.
TEST(Text, EveryByteOfACodePageReadsAsItsCharacter) {
  struct Case {
    const char* code_page;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"", "M\xFCller \x80\x8A\x9F \x81", u"M\u00FCller \u20AC\u0160\u0178 \uFFFD"},
      {"CP1251", "\xC0\xE1\xFF\x88\xB9 \x98x", u"\u0410\u0431\u044F\u20AC\u2116 \uFFFDx"},
      {"ISO-8859-7", "a\xC1\xE1\xF9\xA4", u"a\u0391\u03B1\u03C9\u20AC"},
      {"KOI8-R", "\xC1\xE1\xFF\x9C", u"\u0430\u0410\u042A\u00B0"},
      {"CP1250", "\x8A\xE8\xF8\xB9", u"\u0160\u010D\u0159\u0105"},
      {"CP1258", "a\xEC\xE0", u"\u00E1\u00E0"},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> texts;
    InCodePage(c.code_page, [&] {
      for (int i = 0; i < 2000; ++i) texts.push_back(AnsiToUtf16(c.bytes));
    });
    for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(texts[i], c.text) << c.code_page << " text " << i;
  }
}

// Bytes of the code page straight to UTF-8 give the text the two steps
// through UTF-16 give: for single-byte pages (through their table, bytes
// they leave undefined included), for pages whose bytes combine or shift
// and for multi-byte pages (through the converter).
TEST(Text, AnsiStraightToUtf8GivesTheTextOfTheTwoSteps) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  for (int b = 0x80; b < 256; b += 7) bytes += {'a', static_cast<char>(b), static_cast<char>(b ^ 0x41), 'z'};
  for (const char* code_page : {"", "CP1252", "CP1251", "ISO-8859-7", "CP1258", "GBK", "UTF-7"}) {
    std::string straight, two_steps;
    InCodePage(code_page, [&] {
      straight = "kept ";
      AppendAnsiAsUtf8(bytes, &straight);
      two_steps = "kept " + Utf16ToUtf8(AnsiToUtf16(bytes));
    });
    EXPECT_EQ(straight, two_steps) << code_page;
  }
}

// A whole text through the single-byte table reads as the converter reads
// it piece by piece (which never uses the table), undefined bytes included;
// pages that are no single-byte table keep the converter.
TEST(Text, AnsiTextsReadAsTheConverterReadsThem) {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  for (int b = 0x80; b < 256; b += 5) bytes += {'a', static_cast<char>(b), static_cast<char>(b ^ 0x41), 'z'};
  for (const char* code_page : {"", "CP1252", "CP1251", "ISO-8859-7", "CP1258", "GBK", "UTF-7", "NO-SUCH-PAGE"}) {
    std::u16string whole, pieces;
    size_t unfinished = 0;
    InCodePage(code_page, [&] {
      whole = AnsiToUtf16(bytes);
      pieces = AnsiToUtf16(bytes, &unfinished);
    });
    EXPECT_EQ(unfinished, 0u) << code_page;
    EXPECT_EQ(whole, pieces) << code_page;
    EXPECT_FALSE(whole.empty()) << code_page;
  }
}

}  // namespace
}  // namespace px
