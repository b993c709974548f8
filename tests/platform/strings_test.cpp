#include "platform/strings.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/text.h"

namespace px {
namespace {

TEST(Trim, RemovesAsciiAndUnicodeWhiteSpaceAtTheEndsOnly) {
  struct Case {
    std::u16string in, both;
  };
  const Case cases[] = {
      {u"  a b  ", u"a b"},
      {u"\t\r\n\v\fx\r\n", u"x"},
      {u"\u00A0\u3000Frage\u2003\u2028", u"Frage"},
      {u"   ", u""},
      {u"", u""},
      {u"\u200Bzero-width is no space\u200B", u"\u200Bzero-width is no space\u200B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trim(c.in), c.both) << Utf16ToUtf8(c.in);
  }
}

TEST(CaseMapping, MapsAsciiLatin1AndOtherScripts) {
  EXPECT_EQ(ToLower(u"Ärger ÜBER Öl, ÀÉÎÕÝÞ ×"), u"ärger über öl, àéîõýþ ×");
  EXPECT_EQ(ToUpper(u"ärger über öl, àéîõýþ ÷"), u"ÄRGER ÜBER ÖL, ÀÉÎÕÝÞ ÷");
  EXPECT_EQ(ToUpper(u"straße"), u"STRAßE");  // one unit stays one unit
  EXPECT_EQ(ToUpper(u'\u00FF'), u'\u0178');
  EXPECT_EQ(ToUpper(u'\u00B5'), u'\u039C');
  EXPECT_EQ(ToLower(u"ΑΒΓ ДОМ ŁÓDŹ"), u"αβγ дом łódź");
  EXPECT_EQ(ToUpper(u"\U0001F600x"), u"\U0001F600X");  // surrogates untouched
}

TEST(CompareNoCase, IgnoresCaseAndOrdersByLowerCase) {
  EXPECT_EQ(CompareNoCase(u"Brand.CSV", u"brand.csv"), 0);
  EXPECT_EQ(CompareNoCase(u"MÜLLER", u"müller"), 0);
  EXPECT_LT(CompareNoCase(u"abc", u"ABD"), 0);
  EXPECT_GT(CompareNoCase(u"abcd", u"ABC"), 0);
  EXPECT_LT(CompareNoCase(u"A_", u"ab"), 0);  // '_' sorts before 'b' once folded to lower case
  EXPECT_TRUE(EqualsNoCase(u"PX_WORK", u"px_work"));
  EXPECT_FALSE(EqualsNoCase(u"a", u"ab"));
}

TEST(ParseInt, ReadsLikeWcstol) {
  struct Case {
    std::u16string in;
    int value;
    size_t end;
  };
  const Case cases[] = {
      {u"42", 42, 2},
      {u"  -17abc", -17, 5},
      {u"\t+8 9", 8, 3},
      {u"abc", 0, 0},
      {u"", 0, 0},
      {u"-", 0, 0},
      {u" + 5", 0, 0},
      {u"007", 7, 3},
      {u"2147483647", INT_MAX, 10},
      {u"2147483648", INT_MAX, 10},
      {u"-2147483648", INT_MIN, 11},
      {u"-99999999999999999999999", INT_MIN, 24},
      {u"99999999999999999999999x", INT_MAX, 23},
      {u"3.9", 3, 1},
  };
  for (const Case& c : cases) {
    size_t end = 99;
    EXPECT_EQ(ParseInt(c.in, &end), c.value) << Utf16ToUtf8(c.in);
    EXPECT_EQ(end, c.end) << Utf16ToUtf8(c.in);
  }
}

}  // namespace
}  // namespace px
