#include "platform/json_value.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace px {
namespace {

using ::testing::HasSubstr;

TEST(JsonValue, ReadsEveryKindOfValueWithItsLine) {
  JsonValue v;
  std::string problem;
  ASSERT_TRUE(ParseJson("{\"a\": [1, -2.5, 1e3, true, null],\n \"b\": \"x\\u00e9\\n\", \"c\": {}}", &v, &problem, 4,
                        "the text"))
      << problem;
  ASSERT_EQ(v.type, JsonValue::kObject);
  const JsonValue& a = *v.Member("a");
  ASSERT_EQ(a.items.size(), 5u);
  EXPECT_TRUE(a.items[0].is_integer);
  EXPECT_EQ(a.items[0].integer, 1);
  EXPECT_FALSE(a.items[1].is_integer);
  EXPECT_EQ(a.items[1].number, -2.5);
  EXPECT_FALSE(a.items[2].is_integer) << "an exponent makes no whole number as written";
  EXPECT_EQ(a.items[2].number, 1000);
  EXPECT_TRUE(a.items[3].boolean);
  EXPECT_EQ(a.items[4].type, JsonValue::kNull);
  EXPECT_EQ(v.Member("b")->text, u"x\u00e9\n");
  EXPECT_EQ(v.Member("b")->line, 2);
  EXPECT_EQ(v.Member("missing"), nullptr);
}

TEST(JsonValue, MillisecondTimesAndHugeNumbersKeepTheirValue) {
  JsonValue v;
  std::string problem;
  ASSERT_TRUE(ParseJson("[1797415200123, 99999999999999999999]", &v, &problem, 2, "x")) << problem;
  EXPECT_TRUE(v.items[0].is_integer);
  EXPECT_EQ(v.items[0].integer, 1797415200123LL);
  EXPECT_FALSE(v.items[1].is_integer) << "beyond a long long it is only a number";
  EXPECT_EQ(v.items[1].number, 1e20);
}

TEST(JsonValue, RefusesWhatIsNotJsonNamingTheLine) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"", "line 1: unexpected end"},
      {"{\"a\":\n01}", "line 2: expected , or }"},
      {"[1.]", "no digits after the decimal point"},
      {"[1e]", "no digits in the exponent"},
      {"[-]", "not a number"},
      {"[1e999]", "out of range"},
      {"{} {}", "text after the log line"},
      {"[[[[1]]]]", "nested too deep"},
      {"[\"a\tb\"]", "control character"},
      {"{\"a\" 1}", "expected :"},
      {"[tru]", "not a JSON value"},
  };
  for (const Case& c : cases) {
    JsonValue v;
    std::string problem;
    EXPECT_FALSE(ParseJson(c.text, &v, &problem, 2, "the log line")) << c.text;
    EXPECT_THAT(problem, HasSubstr(c.problem)) << c.text;
  }
}

TEST(JsonValue, NumbersAreWrittenShortAndReadBackTheSame) {
  for (double n : {0.0, 1.0, -7.0, 48.1173, 11.516667, -33.8688197, 1e21, 0.1}) {
    const std::string text = JsonNumber(n);
    JsonValue v;
    std::string problem;
    ASSERT_TRUE(ParseJson(text, &v, &problem, 1, "x")) << text << ": " << problem;
    EXPECT_EQ(v.number, n) << text;
  }
  EXPECT_EQ(JsonNumber(48.1173), "48.1173");
  EXPECT_EQ(JsonNumber(3), "3");
  EXPECT_EQ(JsonNumber(std::nan("")), "null");
}

}  // namespace
}  // namespace px
