#include "platform/json_text.h"

#include <gtest/gtest.h>

namespace px {
namespace {

TEST(JsonString, QuotesEscapesAndKeepsEveryCharacterWhole) {
  struct Case {
    std::u16string text;
    std::string json;
  };
  const Case cases[] = {
      {u"", "\"\""},
      {u"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
      {u"a\nb\x01", "\"a\\u000ab\\u0001\""},
      {u"Br\u00f6tchen", "\"Br\xc3\xb6tchen\""},
      // Beyond the first 65536 codes: the four UTF-8 bytes of the character,
      // never the two halves each on its own.
      {u"Pizza \U0001F355", "\"Pizza \xf0\x9f\x8d\x95\""},
      {u"\U0001F600\"\U0001F600", "\"\xf0\x9f\x98\x80\\\"\xf0\x9f\x98\x80\""},
      {u"x\xD83D", "\"x\xef\xbf\xbd\""},  // a lone half is no character
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json);
}

}  // namespace
}  // namespace px
