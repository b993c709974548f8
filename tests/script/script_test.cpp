#include "script/script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text.h"

namespace px {
namespace {

// The survey's built-ins as seen by the interpreter: every call is recorded
// and answered with a fixed value.
struct FakeSurvey {
  int answer = 0;
  std::vector<std::u16string> calls;
};

int Answer(const std::u16string& argument, void* user_data) {
  auto* survey = static_cast<FakeSurvey*>(user_data);
  survey->calls.push_back(argument);
  return survey->answer;
}

void RegisterBuiltIns(CScript* script, FakeSurvey* survey) {
  for (const char16_t* name :
       {u"GetCheck", u"GetPageNr", u"GetValue", u"SetCheck", u"GetRowCheck", u"GetSurveyCount"}) {
    script->Register(name, Answer, survey);
  }
}

struct Case {
  const char16_t* text;
  int answer;  // what every built-in returns
  int result;
  int status = kScriptOk;  // any other status: the run must fail with it
};

void ExpectRun(const Case& c) {
  FakeSurvey survey;
  survey.answer = c.answer;
  CScript script;
  RegisterBuiltIns(&script, &survey);
  int result = -12345;
  bool ok = script.Run(c.text, &result);
  SCOPED_TRACE(Utf16ToUtf8(c.text));
  if (c.status != kScriptOk) {
    EXPECT_FALSE(ok) << "result " << result;
    EXPECT_EQ(script.status(), c.status);
  } else {
    EXPECT_TRUE(ok) << "status " << script.status();
    EXPECT_EQ(result, c.result);
  }
}

// What each script text gives. The evaluation order differs from C, and
// survey files rely on it.
TEST(ScriptRun, TextGivesResultOrFailureStatus) {
  const Case cases[] = {
      // Precedence and associativity.
      {u"return 10 - 2 - 3;", 0, 11},          // "-" takes the whole rest: 10 - (2 - 3)
      {u"return 10 - 2 + 3;", 0, 5},           // 10 - (2 + 3)
      {u"return 2*3+4;", 0, 10},               // "*" binds the literal 3 only
      {u"return 2*(3)+4;", 0, 14},             // the parenthesis runs to the end: 2 * (3 + 4)
      {u"return -2+3;", 0, -5},                // the minus negates everything behind it
      {u"return 7/2*2;", 0, 6},
      {u"int x = 3; return 1 + x * 2;", 0, 8}, // a variable after "+" carries no tail: (1 + x) * 2
      {u"int x = 3; return (1 + x);", 0, 4},
      {u"int x = 3; return (x + 1);", 0, 0, kScriptSyntax},  // ")" missing after x; return then misses ";"
      {u"return (1;", 0, 0, kScriptMissingParen},
      {u"int x = 1; if (x == 1) return 1; return 2;", 0, 0, kScriptSyntax},  // "=" assigns
      {u"int x = 1; if (x >= 1) return 1; return 2;", 0, 0, kScriptSyntax},
      {u"int x = 1; if (x > 0) return 1; return 2;", 0, 1},
      {u"int x = 1; if (x < 5) return 1; return 2;", 0, 1},
      {u"int x = 1; if (1 == x) return 1; return 2;", 0, 1},
      {u"if (GetCheck('1') == 1) return 2; return 3;", 1, 2},  // a call on the left compares
      {u"if (GetCheck('1') == 1) return 2; return 3;", 0, 3},
      {u"if (GetCheck('1') >= 1) return 2; return 3;", 4, 2},
      {u"if (3) return 1; return 2;", 0, 1},   // no operator: true when greater than 0
      {u"if (0) return 1; else return 2;", 0, 2},
      {u"if (-1) return 1; return 2;", 0, 2},
      {u"int integer = 1; integer = 2; return integer;", 0, 1},  // "int" + "eger = 2" declares eger
      {u"int iffy = 1; iffy = 2; return iffy;", 0, 0, kScriptSyntax},  // read as if
      {u"int iffy = 4; return iffy;", 0, 4},   // as an operand the variable is found first

      // Literals and arithmetic inside scripts.
      {u"return 7/2;", 0, 3},
      {u"return 7.0/2*2;", 0, 7},   // 3.5 * 2
      {u"return 7/2.9;", 0, 3},     // the right side truncates to 2 first
      {u"return 7%3;", 0, 1},
      {u"return 7.5%2*2;", 0, 15},  // a double remainder leaves 7.5 unchanged
      {u"return 0,25*4;", 0, 1},
      {u"return 0.25*4;", 0, 1},
      {u"return 0x1f;", 0, 31},
      {u"return 0xFF+1;", 0, 256},
      {u"return 12 34;", 0, 1234},
      {u"return 5a;", 0, 0, kScriptSyntax},  // the literal ends before a
      {u"return 2147483647+1;", 0, INT32_MIN},    // wraps
      {u"return 2.9;", 0, 2},

      // Statements, blocks and declarations.
      {u"return 5;", 0, 5},
      {u"  \t\r\nreturn\n5 ;", 0, 5},
      {u"return 5\t;", 0, 0, kScriptSyntax},  // a literal passes over spaces only
      {u"5;", 0, 0, kScriptSyntax},  // no return
      {u"; return 1;", 0, 0, kScriptSyntax},  // ";" cannot start an operand
      {u"int x = 1; x; (x); return x;", 0, 1},  // expression statements end at their ";"
      {u"int a = 1;", 0, 0, kScriptSyntax},  // no return
      {u"", 0, 0, kScriptSyntax},
      {u"return 5", 0, 0, kScriptSyntax},
      {u"int a = 1; }", 0, 0},  // a top-level "}" stops with 0
      {u"{ int a = 2; return a; }", 0, 2},
      {u"{ if (1) return 7; return 8; }", 0, 7},
      {u"{ int a = 2; }; return 3;", 0, 3},
      {u"{ int a = 2; return 3;", 0, 3},  // a return ends the block early
      {u"{ int a = 2; ", 0, 0, kScriptSyntax},
      {u"int a = 1; { int a = 5; } return a;", 0, 1},
      {u"int a = 1; { int a = 5; return a; }", 0, 5},  // the inner declaration hides the outer
      {u"int a = 1; { a = 5; } return a;", 0, 5},      // the outer stays visible inside
      {u"{ int a = 1; } return a;", 0, 0, kScriptSyntax},
      {u"int a = 1; int a = 2; return a;", 0, 0, kScriptSyntax},
      {u"int x = 2.5; return x;", 0, 2},  // holds the double, the result truncates
      {u"int x = 2.5; return x*2;", 0, 5},
      {u"double d = 3; return d/2*2;", 0, 2},  // int initial value: an int variable
      {u"int  a  = 4; return a;", 0, 4},
      {u"int a b = 1; return 1;", 0, 0, kScriptSyntax},
      {u"int a; return 1;", 0, 0, kScriptSyntax},
      {u"int a = 1 return a;", 0, 0, kScriptSyntax},
      {u"int = 1; return 1;", 0, 0, kScriptSyntax},  // an empty name would match every name
      {u"int x = 7; x += 2 * 3; return x;", 0, 13},
      {u"int x = 7; x -= 2; return x;", 0, 5},
      {u"int x = 7; x *= 3; return x;", 0, 21},
      {u"int x = 7; x /= 2; return x;", 0, 3},
      {u"int x = 0-7; x %= 3; return x;", 0, -1},
      {u"int x = 7; x *= 2+1; return x;", 0, 0, kScriptSyntax},  // "*=" takes the literal only
      {u"int x = 7; x = 8; return x;", 0, 8},
      {u"int x = 7; x = 8 return x;", 0, 0, kScriptSyntax},
      {u"int a = 2; return ab;", 0, 0, kScriptSyntax},       // a is found, b is left over
      {u"int ab = 2; return a;", 0, 0, kScriptSyntax},       // ab is not found by a
      {u"return foo;", 0, 0, kScriptSyntax},  // 9 for foo, then 5 for the missing ";"
      {u"return ;", 0, 0, kScriptUnknownName},
      {u"return 1 + $;", 0, 0, kScriptSyntax},
      {u"return 7/0;", 0, 0, kScriptDivisionByZero},
      {u"return 7%0;", 0, 0, kScriptDivisionByZero},
      {u"int x = 7; x /= 0; return x;", 0, 0, kScriptDivisionByZero},
      {u"return 7.0/0 > 0;", 0, 0, kScriptSyntax},  // no comparison outside if

      // If statements.
      {u"if (2 != 3) return 1; return 0;", 0, 1},
      {u"if (2 <= 2) return 1; return 0;", 0, 1},
      {u"if (3 >= 4) return 1; return 0;", 0, 0},
      {u"if (2 < 1) return 1; return 0;", 0, 0},
      {u"if (2 == 2.0) return 1; return 0;", 0, 1},
      {u"if (0.5) return 1; return 0;", 0, 1},
      {u"if (0) return 1; else if (0) return 2; else return 3;", 0, 3},
      {u"if (1) { return 1; } else { return 2; }", 0, 1},
      {u"if (0) { return 1; } else { return 2; }", 0, 2},
      {u"int x = 0; if (1) x = 1; else x = 2; return x;", 0, 1},
      {u"int x = 0; if (0) x = 1; else x = 2; return x;", 0, 2},
      {u"int x = 1; if (0) x += 1; return x;", 0, 1},
      {u"if (0) return 1; elsereturn 2;", 0, 0, kScriptSyntax},  // "else" needs white space
      {u"if (1) return 1; elsereturn 2;", 0, 1},  // a taken return never looks at else
      {u"if 1) return 1; return 0;", 0, 0, kScriptSyntax},
      {u"if (1 return 1;", 0, 0, kScriptSyntax},
      {u"if (1 = 1) return 1; return 0;", 0, 0, kScriptSyntax},
      {u"if (int a = 1) return 1; return 0;", 0, 0, kScriptSyntax},
      // A nested if inside a skipped branch keeps the branch skipped.
      {u"if (0) { if (0) return 1; return 2; } return 3;", 0, 3},
      {u"if (0) { if (1) return 1; else return 2; return 4; } return 3;", 0, 3},
      {u"if (1) { if (0) return 1; return 2; } return 3;", 0, 2},
      // A skipped branch may use its own variables; they vanish with it.
      {u"if (0) { int a = 1; return a; } return 2;", 0, 2},
      {u"if (1) return 1; else { int b = 2; b += 1; return b; }", 0, 1},
      {u"int x = 1; if (0) { int x = 7; x += 1; } return x;", 0, 1},
      {u"if (0) int a = 1; int a = 2; return a;", 0, 2},
      {u"if (0) int a = 5; return a;", 0, 0, kScriptSyntax},
      {u"int a = 1; if (0) int a = 2; return a;", 0, 0, kScriptSyntax},  // still checked
      // A skipped branch divides by what its calls count as, 0, without failing.
      {u"if (GetSurveyCount() > 0) return 100 / GetSurveyCount(); return 9;", 0, 9},
      {u"if (GetSurveyCount() > 0) return 100 / GetSurveyCount(); return 9;", 4, 25},
  };
  for (const Case& c : cases) ExpectRun(c);
}

TEST(ScriptCall, PassesTheRawTextBetweenTheParentheses) {
  struct CallCase {
    const char16_t* text;
    bool ok;
    int result;
    std::vector<std::u16string> arguments;
  };
  const CallCase cases[] = {
      {u"return GetPageNr( 'Q2');", true, 7, {u"'Q2'"}},
      {u"return GetPageNr('Q2' );", true, 7, {u"'Q2' "}},
      {u"return GetSurveyCount()+1;", true, 8, {u""}},
      {u"return GetCheck('a') + GetCheck ('b', 1);", true, 14, {u"'a'", u"'b', 1"}},
      {u"return GetValue('a)b');", false, 0, {u"'a"}},  // no quoting: b') is left over
      {u"return GetValue(GetCheck(1));", false, 0, {u"GetCheck(1"}},  // no nesting
      {u"SetCheck('q', 1); return 0;", true, 0, {u"'q', 1"}},  // a set script line
      {u"if (0) SetCheck('q', 1); return 0;", true, 0, {}},
      {u"if (0) return 1; else SetCheck('r'); return 0;", true, 0, {u"'r'"}},
      {u"int x = 0; if (0) x = GetCheck('a'); return x;", true, 0, {}},
      // A call statement's ";" ends the statement, also before "else" and "}".
      {u"if (1) SetCheck('a'); else SetCheck('b'); return 0;", true, 0, {u"'a'"}},
      {u"if (0) SetCheck('a'); else SetCheck('b'); return 0;", true, 0, {u"'b'"}},
      {u"{ SetCheck('a'); SetCheck('b'); } return 0;", true, 0, {u"'a'", u"'b'"}},
      {u"SetCheck('a');; return 0;", false, 0, {u"'a'"}},  // only the one ";"
      // A failed run calls nothing more.
      {u"if (0 == -) SetCheck('a'); return 0;", false, 0, {}},  // "-" lacks its operand, 0 == -0
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    FakeSurvey survey;
    survey.answer = 7;
    CScript script;
    RegisterBuiltIns(&script, &survey);
    int result = 0;
    bool ok = script.Run(c.text, &result);
    if (!c.ok) {
      EXPECT_FALSE(ok);
    } else {
      EXPECT_TRUE(ok) << script.status();
      EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(survey.calls, c.arguments);
  }
}

TEST(ScriptCall, UnknownNamesAndMissingUserDataFail) {
  FakeSurvey survey;
  CScript script;
  RegisterBuiltIns(&script, &survey);
  int result = 0;
  EXPECT_FALSE(script.Run(u"return GetAnswer('x');", &result));

  CScript bare;
  bare.Register(u"GetCheck", Answer, nullptr);
  EXPECT_FALSE(bare.Run(u"return GetCheck('a');", &result));
  EXPECT_EQ(bare.status(), kScriptNoUserData);
  EXPECT_FALSE(bare.Run(u"if (0) return GetCheck('a'); return 1;", &result));
}

TEST(ScriptCall, FirstRegisteredNameWinsAndNamesMatchAsPrefix) {
  FakeSurvey first, second;
  first.answer = 1;
  second.answer = 2;
  CScript script;
  script.Register(u"Get", Answer, &first);
  script.Register(u"Get", Answer, &second);
  int result = 0;
  ASSERT_TRUE(script.Run(u"return Get(x);", &result));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(second.calls.empty());
  // A longer identifier is the registered name followed by more text.
  EXPECT_FALSE(script.Run(u"return GetCheck(y);", &result));
}

TEST(ScriptRun, ResetsVariablesButKeepsFunctions) {
  FakeSurvey survey;
  survey.answer = 3;
  CScript script;
  RegisterBuiltIns(&script, &survey);
  int result = 0;
  ASSERT_TRUE(script.Run(u"int a = 1; return a;", &result));
  EXPECT_FALSE(script.Run(u"return a;", &result));
  ASSERT_TRUE(script.Run(u"int a = 2; return a + GetCheck(1);", &result));
  EXPECT_EQ(result, 5);
  EXPECT_EQ(script.status(), kScriptOk);
}

TEST(ScriptRun, AbsentTextFailsWithStatus1) {
  CScript script;
  int result = 0;
  EXPECT_FALSE(script.Run(static_cast<const char16_t*>(nullptr), &result));
  EXPECT_EQ(script.status(), kScriptNoText);
}

TEST(ScriptRun, TextEndsAtItsFirstNul) {
  CScript script;
  int result = 0;
  EXPECT_FALSE(script.Run(std::u16string_view(u"return 1\0;", 10), &result));
  ASSERT_TRUE(script.Run(std::u16string_view(u"return 1;\0 junk", 15), &result));
  EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace px
