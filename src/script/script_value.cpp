#include "script/script_value.h"

#include <cmath>
#include <limits>

namespace px {

namespace {

// 32-bit two's-complement wrapping without signed overflow.
int32_t Wrap(uint32_t bits) { return static_cast<int32_t>(bits); }

template <typename T>
bool Compare(T a, ScriptComparison op, T b) {
  switch (op) {
    case ScriptComparison::kEqual: return a == b;
    case ScriptComparison::kNotEqual: return a != b;
    case ScriptComparison::kLess: return a < b;
    case ScriptComparison::kLessEqual: return a <= b;
    case ScriptComparison::kGreater: return a > b;
    case ScriptComparison::kGreaterEqual: return a >= b;
  }
  return false;
}

}  // namespace

CScriptValue CScriptValue::Int(int32_t value) {
  CScriptValue v;
  v.int_ = value;
  return v;
}

CScriptValue CScriptValue::Double(double value) {
  CScriptValue v;
  v.type_ = kDouble;
  v.double_ = value;
  return v;
}

double CScriptValue::ToDouble() const {
  switch (type_) {
    case kInt:
      return int_;
    case kDouble:
      return double_;
  }
  return 0.0;
}

int32_t CScriptValue::ToInt() const {
  switch (type_) {
    case kInt:
      return int_;
    case kDouble:
      // Casting an out-of-range double is undefined; saturate as ARM's
      // conversion instruction does.
      if (std::isnan(double_)) return 0;
      if (double_ >= 2147483647.0) return std::numeric_limits<int32_t>::max();
      if (double_ <= -2147483648.0) return std::numeric_limits<int32_t>::min();
      // The checks above leave only values that fit; -2.7 becomes -2.
      return static_cast<int32_t>(double_);
  }
  return 0;
}

void CScriptValue::Add(const CScriptValue& right) {
  if (is_int()) {
    // Int 7 plus double 2.9 gives 9, because the right side is cut to 2 first; 2.9 plus 7 stays
    // double and gives 9.9.
    int_ = Wrap(static_cast<uint32_t>(int_) + static_cast<uint32_t>(right.ToInt()));
  } else {
    double_ += right.ToDouble();
  }
}

void CScriptValue::Subtract(const CScriptValue& right) {
  if (is_int()) {
    int_ = Wrap(static_cast<uint32_t>(int_) - static_cast<uint32_t>(right.ToInt()));
  } else {
    double_ -= right.ToDouble();
  }
}

void CScriptValue::Multiply(const CScriptValue& right) {
  if (is_int()) {
    int_ = Wrap(static_cast<uint32_t>(int_) * static_cast<uint32_t>(right.ToInt()));
  } else {
    double_ *= right.ToDouble();
  }
}

bool CScriptValue::Divide(const CScriptValue& right) {
  if (!is_int()) {
    double_ /= right.ToDouble();
    return true;
  }
  int32_t divisor = right.ToInt();
  // The test sees the truncated divisor, so int 5 divided by double 0.5 also counts as division by
  // zero.
  if (divisor == 0) return false;
  // INT_MIN / -1 traps on most CPUs; wrapping gives INT_MIN back.
  int_ = divisor == -1 ? Wrap(0u - static_cast<uint32_t>(int_)) : int_ / divisor;
  return true;
}

bool CScriptValue::Remainder(const CScriptValue& right) {
  // True here means "no failure": 7.5 % 2 stays 7.5 and the script runs on.
  if (!is_int() || !right.is_int()) return true;
  int32_t divisor = right.ToInt();
  if (divisor == 0) return false;
  // INT_MIN % -1 overflows just as the division does, and the remainder by -1 is 0 for every int.
  int_ = divisor == -1 ? 0 : int_ % divisor;
  return true;
}

void CScriptValue::Negate() {
  if (is_int()) {
    int_ = Wrap(0u - static_cast<uint32_t>(int_));
  } else {
    double_ = -double_;
  }
}

bool CompareScriptValues(const CScriptValue& left, ScriptComparison op, const CScriptValue& right) {
  // Unlike arithmetic, a mixed comparison truncates nothing: int 2 is less than double 2.5.
  if (left.is_int() && right.is_int()) return Compare(left.ToInt(), op, right.ToInt());
  return Compare(left.ToDouble(), op, right.ToDouble());
}

}  // namespace px
