// The value type of the survey script language: a tagged 32-bit integer or
// 64-bit double, with the language's conversions, arithmetic and comparisons.
#ifndef PXVIEW_SCRIPT_SCRIPT_VALUE_H_
#define PXVIEW_SCRIPT_SCRIPT_VALUE_H_

#include <cstdint>

namespace px {

class CScriptValue {
 public:
  enum Type : int { kInt = 1, kDouble = 2 };

  // A fresh value is int 0.
  CScriptValue() = default;
  static CScriptValue Int(int32_t value);
  static CScriptValue Double(double value);

  Type type() const { return type_; }
  bool is_int() const { return type_ == kInt; }

  // An int converts exactly to double. A double truncates toward zero; one
  // beyond the int range saturates to it, and not-a-number gives 0.
  double ToDouble() const;
  int32_t ToInt() const;

  // Arithmetic in place: the left operand's type decides the result type. An
  // int left truncates a double right first; int arithmetic wraps around in
  // 32 bits. Divide and Remainder return false, leaving the value unchanged,
  // on integer division by zero; double division follows IEEE 754. Remainder
  // works on two ints only and otherwise leaves the value unchanged.
  void Add(const CScriptValue& right);
  void Subtract(const CScriptValue& right);
  void Multiply(const CScriptValue& right);
  bool Divide(const CScriptValue& right);
  bool Remainder(const CScriptValue& right);
  void Negate();

 private:
  Type type_ = kInt;
  int32_t int_ = 0;
  double double_ = 0.0;
};

// The comparisons of an if condition. Two ints compare as integers; otherwise
// both sides compare as doubles.
enum class ScriptComparison { kEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };
bool CompareScriptValues(const CScriptValue& left, ScriptComparison op, const CScriptValue& right);

}  // namespace px

#endif  // PXVIEW_SCRIPT_SCRIPT_VALUE_H_
