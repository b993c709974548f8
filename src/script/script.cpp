#include "script/script.h"

#include <algorithm>

#include "script/script_text.h"

namespace px {

namespace {

// Statement keywords in the order they are tried. "else" is recognised only
// after the branch of an if statement.
constexpr std::u16string_view kStatementKeywords[] = {u"return", u"if", u"int", u"double"};
constexpr std::u16string_view kElse = u"else";

}  // namespace

class CScript::NestingGuard {
 public:
  explicit NestingGuard(CScript* script) : script_(script) {
    if (++script_->nesting_ > kMaxScriptNesting) script_->Fail(kScriptTooDeep);
  }
  ~NestingGuard() { --script_->nesting_; }
  bool too_deep() const { return script_->nesting_ > kMaxScriptNesting; }

 private:
  CScript* script_;
};

void CScript::Fail(int status) {
  if (status_ != kScriptDivisionByZero && status_ != kScriptTooDeep) status_ = status;
}

void CScript::Register(std::u16string name, ScriptCallback callback, void* user_data) {
  functions_.push_back(CScriptFunction{std::move(name), callback, user_data});
}

bool CScript::Run(const char16_t* text, int* result) {
  if (text == nullptr) {
    status_ = kScriptNoText;
    return false;
  }
  return Run(std::u16string_view(text), result);
}

bool CScript::Run(std::u16string_view text, int* result) {
  status_ = kScriptOk;
  condition_marker_ = -1;
  skipping_ = false;
  returning_ = false;
  depth_ = 0;
  nesting_ = 0;
  variables_.clear();
  cursor_ = text.data();
  end_ = cursor_ + std::min(text.size(), text.find(u'\0'));
  int value = StatementList().ToInt();
  if (status_ != kScriptOk) return false;
  if (result != nullptr) *result = value;
  return true;
}

// A script or block body: statements until a return, a "}" or a failure. Running
// off the end of the text is a failure, so a script needs its return.
CScriptValue CScript::StatementList() {
  for (;;) {
    Skip(0);
    if (AtEnd() || status_ != kScriptOk) {
      Fail(kScriptSyntax);
      return CScriptValue();
    }
    CScriptValue value = FullStatement();
    if (returning_) return value;
    if (Peek() == u'}') return CScriptValue();
  }
}

// A call or other expression statement stops before its ";". Read as a
// statement of its own, that ";" would fail every "SetCheck(...);" line, so
// where a statement ends (in a list or as an if branch) it is passed over.
CScriptValue CScript::FullStatement() {
  CScriptValue value = Statement();
  if (!returning_ && Peek() == u';') Skip(1);
  return value;
}

CScriptValue CScript::Block() {
  Skip(1);
  ++depth_;
  CScriptValue value = StatementList();
  if (returning_) return value;
  if (Peek() != u'}') {
    Fail(kScriptSyntax);
    return value;
  }
  variables_.remove_if([this](const CScriptVariable& v) { return v.depth == depth_; });
  --depth_;
  Skip(1);
  if (Peek() == u';') Skip(1);
  return value;
}

CScriptValue CScript::Statement() {
  NestingGuard guard(this);
  if (guard.too_deep()) return CScriptValue();
  if (Peek() == u'{') return Block();
  if (!IsScriptLetter(Peek())) return Operand();
  if (StartsWith(u"return")) {
    Skip(6);
    CScriptValue value = Operand();
    if (Peek() != u';') Fail(kScriptSyntax);
    Skip(1);
    if (skipping_) return CScriptValue();
    returning_ = true;
    return value;
  }
  if (StartsWith(u"if")) {
    Skip(2);
    CScriptValue value = IfStatement();
    return returning_ ? value : CScriptValue();
  }
  if (StartsWith(u"int") || StartsWith(u"double")) {
    Skip(Peek() == u'i' ? 3 : 6);
    Declaration();
    return CScriptValue();
  }
  return Expression();
}

// After "int" or "double": a name up to "=", then the initial value and ";".
// Both keywords declare alike; the variable takes its initial value's type.
void CScript::Declaration() {
  if (condition_marker_ != -1 || AtEnd()) return;
  bool saw_space = false;
  std::u16string name;
  for (;;) {
    if (AtEnd() || Peek() == u';') {  // every declaration needs its initial value
      Fail(kScriptSyntax);
      return;
    }
    char16_t c = Peek();
    if (c == u'=') break;
    ++cursor_;
    if (c == u' ') {
      saw_space = true;
      continue;
    }
    if (saw_space) Fail(kScriptSyntax);  // a name holds no spaces
    name.push_back(c);
  }
  Skip(1);
  CScriptValue value = Operand();
  if (Peek() != u';') {
    Fail(kScriptSyntax);
  } else {
    Skip(1);
  }
  // An empty name would match the start of every reference; refuse it.
  if (name.empty()) Fail(kScriptSyntax);
  auto same = std::find_if(variables_.begin(), variables_.end(),
                           [&name](const CScriptVariable& v) { return v.name == name; });
  if (same != variables_.end() && same->depth == depth_) {
    Fail(kScriptSyntax);  // redeclaration in the same block
    return;
  }
  if (status_ == kScriptOk) variables_.push_back(CScriptVariable{std::move(name), value, depth_});
}

// After "if": "(" left [comparison right] ")" then-statement ["else" else-statement].
CScriptValue CScript::IfStatement() {
  if (Peek() != u'(') {
    Fail(kScriptBadIf);
    return CScriptValue();
  }
  Skip(1);
  condition_marker_ = 1;
  CScriptValue left = Statement();
  Skip(0);
  CScriptValue right;  // ")" alone compares left > 0
  ScriptComparison op = ScriptComparison::kGreater;
  char16_t c = Peek();
  bool comparison = true;
  if (c == u')') {
    // no right side
  } else if (Peek(1) == u'=' && (c == u'!' || c == u'<' || c == u'=' || c == u'>')) {
    op = c == u'!' ? ScriptComparison::kNotEqual
         : c == u'<' ? ScriptComparison::kLessEqual
         : c == u'=' ? ScriptComparison::kEqual
                     : ScriptComparison::kGreaterEqual;
    Skip(2);
    right = Statement();
    Skip(0);
  } else if (c == u'<' || c == u'>') {
    op = c == u'<' ? ScriptComparison::kLess : ScriptComparison::kGreater;
    Skip(1);
    right = Statement();
    Skip(0);
  } else {
    comparison = false;
  }
  if (!comparison || Peek() != u')') {
    Fail(kScriptBadIf);
    return CScriptValue();
  }
  condition_marker_ = -1;
  Skip(1);

  if (CompareScriptValues(left, op, right)) {
    CScriptValue value = FullStatement();
    if (returning_) return value;
    if (SkipElse()) SkipBranch();
    return CScriptValue();
  }
  SkipBranch();
  if (!SkipElse()) return CScriptValue();
  returning_ = false;
  CScriptValue value = FullStatement();
  return returning_ ? value : CScriptValue();
}

// The branch not taken is still read and checked, with calls and stores
// switched off. Its declarations exist while it is read, so that it may use
// them, and vanish with it. Restoring (not clearing) the flag keeps an
// enclosing skipped branch skipped.
void CScript::SkipBranch() {
  const bool was_skipping = skipping_;
  const size_t known = variables_.size();
  skipping_ = true;
  FullStatement();
  skipping_ = was_skipping;
  while (variables_.size() > known) variables_.pop_back();
}

bool CScript::SkipElse() {
  if (!StartsWith(kElse)) return false;
  if (!Skip(kElse.size())) {  // "elsereturn" is no else
    Fail(kScriptBadIf);
    return false;
  }
  return true;
}

// A statement that starts with a letter: an assignment, a variable, a call or
// an operand. A variable read here carries no operator tail.
CScriptValue CScript::Expression() {
  NestingGuard guard(this);
  if (guard.too_deep()) return CScriptValue();
  if (!IsScriptLetter(Peek())) return Operand();
  if (CScriptVariable* variable = FindVariable()) {
    char16_t c = Peek();
    if (c == u'=') {
      Skip(1);
      CScriptValue value = Operand();
      if (!skipping_) variable->value = value;
      if (Peek() == u';') {
        Skip(1);
        return CScriptValue();
      }
      Fail(kScriptSyntax);
    } else if (Peek(1) == u'=') {
      CScriptValue right;
      if (ReadRightSide(c, 2, &right) && !skipping_) Apply(c, &variable->value, right);
      if (Peek() == u';') {
        Skip(1);
      } else {
        Fail(kScriptSyntax);
      }
      return variable->value;
    } else {
      return variable->value;
    }
  }
  bool called = false;
  CScriptValue value = CallFunction(&called);
  return called ? value : Operand();
}

// Tries the registered functions in order at the cursor. A name that is not
// followed by "(" and a ")" somewhere later is passed over and the next
// function is tried from there.
CScriptValue CScript::CallFunction(bool* called) {
  for (const CScriptFunction& function : functions_) {
    if (!StartsWith(function.name)) continue;
    Skip(function.name.size());
    if (Peek() != u'(') continue;
    Skip(1);
    const char16_t* close = std::find(cursor_, end_, u')');
    if (close == end_) continue;
    const char16_t* argument = cursor_;
    cursor_ = close;
    Skip(1);
    *called = true;
    if (function.callback == nullptr || function.user_data == nullptr) {
      Fail(kScriptNoUserData);
      return CScriptValue();
    }
    int result = 0;  // a skipped branch or a failed run calls nothing
    if (!skipping_ && status_ == kScriptOk) {
      result = function.callback(std::u16string(argument, close), function.user_data);
    }
    return OperatorTail(CScriptValue::Int(result));
  }
  return CScriptValue();
}

CScriptValue CScript::Operand() {
  Skip(0);
  if (AtEnd() || status_ != kScriptOk) return CScriptValue();
  char16_t c = Peek();
  if (c == u'(') {
    Skip(1);
    CScriptValue value = Expression();
    if (Peek() != u')') {
      Fail(kScriptMissingParen);
      return CScriptValue();
    }
    Skip(1);
    return OperatorTail(value);
  }
  if (c == u'-') {  // negates everything behind it, so no tail of its own
    Skip(1);
    CScriptValue value = Expression();
    value.Negate();
    return value;
  }
  if (IsScriptDigit(c)) return OperatorTail(ReadNumberLiteral(&cursor_, end_));
  if (IsScriptLetter(c)) {
    if (CScriptVariable* variable = FindVariable()) return OperatorTail(variable->value);
    if (StartsWithKeyword() || StartsWithFunctionName()) return Statement();
  }
  Fail(kScriptUnknownName);
  return CScriptValue();
}

CScriptValue CScript::OperatorTail(CScriptValue left) {
  while (!AtEnd() && status_ == kScriptOk) {
    char16_t op = Peek();
    CScriptValue right;
    if (!ReadRightSide(op, 1, &right)) return left;
    Apply(op, &left, right);
    Skip(0);
  }
  return left;
}

// "*", "/" and "%" take a number literal if one follows; "+" and "-" take the
// whole expression behind them.
bool CScript::ReadRightSide(char16_t op, size_t width, CScriptValue* right) {
  if (op == u'%' || op == u'*' || op == u'/') {
    Skip(width);
    *right = IsScriptDigit(Peek()) ? ReadNumberLiteral(&cursor_, end_) : Expression();
    return true;
  }
  if (op == u'+' || op == u'-') {
    Skip(width);
    *right = Expression();
    return true;
  }
  return false;
}

// Applies one arithmetic operator. Integer division by zero fails the run,
// except in a branch that is being skipped: its values are never used.
void CScript::Apply(char16_t op, CScriptValue* left, const CScriptValue& right) {
  bool defined = true;
  switch (op) {
    case u'+': left->Add(right); break;
    case u'-': left->Subtract(right); break;
    case u'*': left->Multiply(right); break;
    case u'/': defined = left->Divide(right); break;
    case u'%': defined = left->Remainder(right); break;
  }
  if (!defined && !skipping_) Fail(kScriptDivisionByZero);
}

char16_t CScript::Peek(size_t offset) const {
  return offset < static_cast<size_t>(end_ - cursor_) ? cursor_[offset] : u'\0';
}

bool CScript::Skip(size_t count) {
  cursor_ += std::min(count, static_cast<size_t>(end_ - cursor_));
  const char16_t* start = cursor_;
  while (cursor_ < end_ && IsScriptSpace(*cursor_)) ++cursor_;
  return cursor_ != start;
}

bool CScript::StartsWith(std::u16string_view word) const {
  return !word.empty() && static_cast<size_t>(end_ - cursor_) >= word.size() &&
         std::u16string_view(cursor_, word.size()) == word;
}

bool CScript::StartsWithKeyword() const {
  return std::any_of(std::begin(kStatementKeywords), std::end(kStatementKeywords),
                     [this](std::u16string_view k) { return StartsWith(k); });
}

bool CScript::StartsWithFunctionName() const {
  return std::any_of(functions_.begin(), functions_.end(),
                     [this](const CScriptFunction& f) { return StartsWith(f.name); });
}

// The variable whose whole name begins the text at the cursor: the deepest
// declaration wins, and among equals the first declared. Moves the cursor past
// the name and white space.
CScriptVariable* CScript::FindVariable() {
  CScriptVariable* found = nullptr;
  for (CScriptVariable& v : variables_) {
    if (StartsWith(v.name) && (found == nullptr || v.depth > found->depth)) found = &v;
  }
  if (found != nullptr) Skip(found->name.size());
  return found;
}

}  // namespace px
