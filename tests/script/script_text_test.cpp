#include "script/script_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace px {
namespace {

TEST(ScriptText, WhiteSpaceLettersAndDigits) {
  for (char16_t c : {u'\t', u'\n', u'\r', u' '}) EXPECT_TRUE(IsScriptSpace(c)) << int(c);
  for (char16_t c : {u'\v', u'\f', u'\u00A0', u'\0'}) EXPECT_FALSE(IsScriptSpace(c)) << int(c);
  EXPECT_TRUE(IsScriptLetter(u'A') && IsScriptLetter(u'z'));
  for (char16_t c : {u'_', u'.', u'\u00E4', u'0', u'@', u'['}) EXPECT_FALSE(IsScriptLetter(c)) << int(c);
}

TEST(ScriptText, NumberLiterals) {
  struct Case {
    const char16_t* text;
    CScriptValue::Type type;
    double value;
    size_t stop;  // units read
  };
  const Case cases[] = {
      {u"0", CScriptValue::kInt, 0, 1},
      {u"42;", CScriptValue::kInt, 42, 2},
      {u"007", CScriptValue::kInt, 7, 3},
      {u"1 000)", CScriptValue::kInt, 1000, 5},    // a space is passed over
      {u"12 34", CScriptValue::kInt, 1234, 5},
      {u"3 ;", CScriptValue::kInt, 3, 2},          // ... and trailing spaces with it
      {u"5\t;", CScriptValue::kInt, 5, 1},         // other white space ends the literal
      {u"5a", CScriptValue::kInt, 5, 1},
      {u"0x1F", CScriptValue::kInt, 31, 4},
      {u"0x1f", CScriptValue::kInt, 31, 4},
      {u"0XFF+1", CScriptValue::kInt, 255, 4},
      {u"0xG", CScriptValue::kInt, 0, 2},
      {u"0x1 2", CScriptValue::kInt, 1, 3},        // hex passes no spaces
      {u"0 x10", CScriptValue::kInt, 16, 5},
      {u"0xFFFFFFFF", CScriptValue::kInt, -1, 10},  // wraps to 32 bits
      {u"4294967297", CScriptValue::kInt, 1, 10},
      {u"2147483648", CScriptValue::kInt, -2147483648.0, 10},
      {u"99999999999999999999", CScriptValue::kInt, 1661992959, 20},
      {u"0.25", CScriptValue::kDouble, 0.25, 4},
      {u"0,25", CScriptValue::kDouble, 0.25, 4},
      {u"1.", CScriptValue::kDouble, 1.0, 2},
      {u"1.5 5", CScriptValue::kDouble, 1.55, 5},
      {u"12X5", CScriptValue::kDouble, 12.5, 4},   // a later X is a decimal separator
      {u"12x5", CScriptValue::kDouble, 12.5, 4},
      {u"1.2.3", CScriptValue::kDouble, 1.23, 5},
      {u"3.14159265358979323846264338327950288", CScriptValue::kDouble, 3.14159265358979323846, 37},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    // An exact-size copy, so that a read past the end is caught under the address sanitizer.
    std::vector<char16_t> exact(text.begin(), text.end());
    const char16_t* cursor = exact.data();
    CScriptValue v = ReadNumberLiteral(&cursor, exact.data() + exact.size());
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(v.type(), c.type);
    EXPECT_DOUBLE_EQ(v.ToDouble(), c.value);
    EXPECT_EQ(static_cast<size_t>(cursor - exact.data()), c.stop);
  }
}

}  // namespace
}  // namespace px
