// The survey script interpreter. A script is evaluated in a single pass
// straight from its text: recursive procedures share one cursor, and nothing
// but variables and call arguments is allocated. The outcome is an int result
// or a status number telling why the run failed.
//
// Scripts reach the outside world only through registered functions: a name,
// a callback that receives the raw text between the call's parentheses, and a
// user-data pointer handed back to the callback unchanged.
#ifndef PXVIEW_SCRIPT_SCRIPT_H_
#define PXVIEW_SCRIPT_SCRIPT_H_

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_value.h"

namespace px {

// Why a run failed. Callers only test for kScriptOk; the other numbers say
// which rule the text broke.
enum ScriptStatus : int {
  kScriptOk = 0,
  kScriptNoText = 1,          // no script text at all
  kScriptSyntax = 5,          // missing ";" or "}", no return, bad declaration
  kScriptBadIf = 6,           // no "(", no comparison closed by ")", "else" glued on
  kScriptMissingParen = 7,    // "(" expression without its ")"
  kScriptNoUserData = 8,      // a function registered without user data was called
  kScriptUnknownName = 9,     // a character or name that cannot start an operand
  kScriptDivisionByZero = 10, // integer division or remainder by zero
  kScriptTooDeep = 11,        // nesting deeper than kMaxScriptNesting
};

// Deepest nesting of statements and expressions a script may use; deeper text
// fails with kScriptTooDeep instead of exhausting the stack.
constexpr int kMaxScriptNesting = 400;

// A registered function: receives the argument text and its user data and
// returns the call's int value. Calling a record without a callback or user
// data fails the run with kScriptNoUserData; an empty name is never matched.
using ScriptCallback = int (*)(const std::u16string& argument, void* user_data);

struct CScriptFunction {
  std::u16string name;  // matched case-sensitively as a prefix of the text
  ScriptCallback callback = nullptr;
  void* user_data = nullptr;
};

struct CScriptVariable {
  std::u16string name;
  CScriptValue value;
  int depth = 0;  // block level of the declaration
};

class CScript {
 public:
  // Appends a function. A later record with an already registered name is
  // kept but never reached.
  void Register(std::u16string name, ScriptCallback callback, void* user_data);

  // Runs one script: resets every state but the registered functions, then
  // evaluates the text. Returns true with *result set when the run ends with
  // kScriptOk. The text ends at its first NUL; a null text fails with
  // kScriptNoText. Not reentrant: a callback must not run this interpreter.
  bool Run(const char16_t* text, int* result);
  bool Run(std::u16string_view text, int* result);

  // The status of the last run.
  int status() const { return status_; }

 private:
  CScriptValue StatementList();
  CScriptValue Block();
  CScriptValue Statement();
  CScriptValue FullStatement();
  void Declaration();
  CScriptValue IfStatement();
  void SkipBranch();
  // Passes over "else" and the white space it needs; "else" glued to the
  // next word fails the if statement.
  bool SkipElse();
  CScriptValue Expression();
  CScriptValue CallFunction(bool* called);
  CScriptValue Operand();
  CScriptValue OperatorTail(CScriptValue left);
  // Reads the right side of an arithmetic operator written with width
  // characters ("+" or "+="); false, reading nothing, for any other character.
  bool ReadRightSide(char16_t op, size_t width, CScriptValue* right);
  void Apply(char16_t op, CScriptValue* left, const CScriptValue& right);
  // Sets the status. Division by zero and too deep nesting end the run, so
  // later syntax complaints do not replace them.
  void Fail(int status);

  // Cursor helpers: the character at an offset (0 past the end), the end
  // test, the skip step and prefix tests.
  char16_t Peek(size_t offset = 0) const;
  bool AtEnd() const { return cursor_ >= end_; }
  bool Skip(size_t count);
  bool StartsWith(std::u16string_view word) const;
  bool StartsWithKeyword() const;
  bool StartsWithFunctionName() const;
  CScriptVariable* FindVariable();

  // Counts recursion into Statement and Expression and fails the run past
  // kMaxScriptNesting.
  class NestingGuard;

  int status_ = kScriptOk;
  const char16_t* cursor_ = nullptr;
  const char16_t* end_ = nullptr;
  int condition_marker_ = -1;
  std::list<CScriptVariable> variables_;  // a list keeps found variables in place
  std::vector<CScriptFunction> functions_;
  bool skipping_ = false;
  bool returning_ = false;
  int depth_ = 0;
  int nesting_ = 0;
};

}  // namespace px

#endif  // PXVIEW_SCRIPT_SCRIPT_H_
