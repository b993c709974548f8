// No script text may crash, hang or read past its end. Every text here is run
// from an exact-size buffer without a terminating NUL, so the address
// sanitizer catches a read beyond the end.
#include "script/script.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text.h"

namespace px {
namespace {

int CountCalls(const std::u16string& argument, void* user_data) {
  return ++*static_cast<int*>(user_data);
}

struct Outcome {
  bool ok;
  int status;
  int result;
};

Outcome RunExact(const std::u16string& text) {
  std::vector<char16_t> exact(text.begin(), text.end());
  int calls = 0;
  CScript script;
  script.Register(u"GetCheck", CountCalls, &calls);
  script.Register(u"SetCheck", CountCalls, &calls);
  Outcome o{false, 0, 0};
  o.ok = script.Run(std::u16string_view(exact.data(), exact.size()), &o.result);
  o.status = script.status();
  EXPECT_EQ(o.ok, o.status == kScriptOk) << Utf16ToUtf8(text);
  return o;
}

std::u16string Repeat(std::u16string_view piece, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(ScriptRobustness, MalformedTextFailsCleanly) {
  const char16_t* texts[] = {
      u"(", u")", u"{", u"}}", u"{{{ return 1;", u"return (((1;", u"return 1));",
      u"else", u"else return 1;", u"return else;", u"if (1) return 1; else", u"if (0) return 1; else",
      u"if", u"if (", u"if (1", u"if (1)", u"if (1 ==", u"if (1 == 2", u"if (0) return 1;",
      u"'", u"return '1';", u"return \"x\";", u"return GetCheck('a;", u"return GetCheck(", u"GetCheck",
      u"return GetCheck", u"int", u"int a", u"int a =", u"int a = ", u"double = ;", u"return",
      u"return -", u"return 1 +", u"return 1 *", u"return 0x", u"return 1.", u"int a = 1; a", u"int a = 1; a +=",
      u"int a = 1; a <= 2;", u"int a = 1; a =", u"return 99999999999999999999999999999999999999;",
      u"return 1.99999999999999999999999999999999999999;", u"\t\r\n ", u"\u00E4\u4E2D\uFFFF",
      u"if (0) { int a = 1; return a; } return 2;",
  };
  for (const char16_t* text : texts) RunExact(text);
}

// "else" names nothing where an operand is expected: it is refused at once
// instead of being read again and again as a statement.
TEST(ScriptRobustness, LoneElseFailsAtOnce) {
  for (const char16_t* text : {u"else return 1;", u"return else;", u"return 1 + else;"}) {
    Outcome o = RunExact(text);
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.status, kScriptTooDeep) << Utf16ToUtf8(text);
  }
}

TEST(ScriptRobustness, DeepNestingFailsInsteadOfOverflowing) {
  const std::u16string texts[] = {
      Repeat(u"(", 100000),
      u"return " + Repeat(u"(", 100000) + u"1;",
      Repeat(u"{", 100000) + u"return 1;",
      Repeat(u"if (1) ", 100000) + u"return 1;",
      u"return " + Repeat(u"-", 100000) + u"1;",
      u"return " + Repeat(u"1+", 100000) + u"1;",
      u"return " + Repeat(u"2*(", 100000) + u"1;",
      u"int x = 0; x += " + Repeat(u"x += ", 100000) + u"1;",
      u"if (" + Repeat(u"if (", 100000),
  };
  for (const std::u16string& text : texts) {
    Outcome o = RunExact(text);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.status, kScriptTooDeep) << Utf16ToUtf8(text.substr(0, 20));
  }
}

TEST(ScriptRobustness, NestingWellInsideTheBoundWorks) {
  EXPECT_EQ(RunExact(u"return " + Repeat(u"1+", 300) + u"1;").result, 301);
  EXPECT_EQ(RunExact(u"return " + Repeat(u"(", 150) + u"2" + Repeat(u")", 150) + u";").result, 2);
  EXPECT_EQ(RunExact(Repeat(u"{", 150) + u"return 3;").result, 3);
  EXPECT_EQ(RunExact(Repeat(u"{ int a = 1; ", 150) + u"return a;").result, 1);
  EXPECT_EQ(RunExact(Repeat(u"if (1) ", 150) + u"return 4;").result, 4);
}

// Random texts drawn from the language's own pieces reach every procedure in
// odd orders. A fixed seed keeps any failure reproducible.
TEST(ScriptRobustness, RandomTextsNeverCrashOrHang) {
  const std::u16string pieces[] = {
      u"return ", u"if ", u"else ", u"int ", u"double ", u"a", u"b", u"ab", u"x", u"integer",
      u"GetCheck", u"SetCheck", u"('q')", u"(", u")", u"{", u"}", u";", u"=", u"==", u"!=",
      u"<", u">", u"<=", u">=", u"+", u"-", u"*", u"/", u"%", u"+=", u"-=", u"*=", u"/=", u"%=",
      u"0", u"1", u"7", u"0x1F", u"2.5", u"0,5", u"12X5", u" ", u"\t", u"\n", u"'", u"\"", u",",
      u"!", u"_", u"\u00E4", u"99999999999",
  };
  std::mt19937 random(20261216);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 40);
  int succeeded = 0;
  for (int i = 0; i < 20000; ++i) {
    std::u16string text;
    for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
    if (RunExact(text).ok) ++succeeded;
  }
  EXPECT_GT(succeeded, 0);  // the mix also produces valid scripts
}

}  // namespace
}  // namespace px
