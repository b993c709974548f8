/*
 * Checks how script values compute, convert and compare. The short builders make int and double
 * operands, and ApplyOp maps an operator character to the matching in-place method. The table test
 * works on a copy of each left operand, so that type and value can both be compared with the
 * wanted value afterwards. The left operand sets the type of an arithmetic result, while a
 * comparison goes to doubles as soon as one side is a double.
 */
#include "script/script_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace px {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

CScriptValue I(int32_t v) { return CScriptValue::Int(v); }
CScriptValue D(double v) { return CScriptValue::Double(v); }

// Applies op in place as the evaluator does; false on integer division by zero.
bool ApplyOp(char op, CScriptValue* left, const CScriptValue& right) {
  switch (op) {
    case '+': left->Add(right); return true;
    case '-': left->Subtract(right); return true;
    case '*': left->Multiply(right); return true;
    case '/': return left->Divide(right);
    case '%': return left->Remainder(right);
  }
  // An unknown operator also gives false, so a mistyped row in the table fails at ASSERT_TRUE.
  return false;
}

TEST(ScriptValue, FreshValueIsIntZero) {
  CScriptValue v;
  EXPECT_EQ(v.type(), CScriptValue::kInt);
  EXPECT_EQ(v.ToInt(), 0);
}

TEST(ScriptValue, ArithmeticTakesTheLeftOperandsType) {
  struct Case {
    CScriptValue left;
    char op;
    CScriptValue right;
    CScriptValue want;
  };
  const Case cases[] = {
      {I(7), '/', I(2), I(3)},
      {I(-7), '/', I(2), I(-3)},       // truncated toward zero
      {D(7), '/', I(2), D(3.5)},
      {I(7), '/', D(2.9), I(3)},       // the right side is truncated first
      {D(7.5), '/', D(2.5), D(3)},
      {I(7), '%', I(3), I(1)},
      {I(-7), '%', I(3), I(-1)},       // the sign of the left operand
      {I(7), '%', I(-3), I(1)},
      {I(7), '%', D(2.0), I(7)},       // remainder needs two ints
      {I(7), '%', D(0.0), I(7)},
      {D(7.5), '%', I(2), D(7.5)},
      {I(7), '+', D(2.9), I(9)},
      {I(7), '-', D(2.9), I(5)},
      {I(7), '*', D(2.9), I(14)},
      {D(1.5), '+', I(2), D(3.5)},
      {D(1.5), '*', D(2), D(3)},
      {I(kMax), '+', I(1), I(kMin)},   // 32-bit wrap-around
      {I(kMin), '-', I(1), I(kMax)},
      {I(65536), '*', I(65536), I(0)},
      {I(kMin), '/', I(-1), I(kMin)},  // would trap in hardware
      {I(kMin), '%', I(-1), I(0)},
      {I(1), '+', D(1e12), I(kMin)},   // 1e12 saturates to the int range, then wraps
  };
  for (const Case& c : cases) {
    CScriptValue v = c.left;
    SCOPED_TRACE(testing::Message() << c.left.ToDouble() << ' ' << c.op << ' ' << c.right.ToDouble());
    ASSERT_TRUE(ApplyOp(c.op, &v, c.right));
    EXPECT_EQ(v.type(), c.want.type());
    // A double holds each 32-bit int exactly, so this exact comparison serves both types.
    EXPECT_EQ(v.ToDouble(), c.want.ToDouble());
  }
}

TEST(ScriptValue, IntegerDivisionByZeroIsRefusedAndDoubleFollowsIeee) {
  for (char op : {'/', '%'}) {
    CScriptValue v = I(7);
    EXPECT_FALSE(ApplyOp(op, &v, I(0)));
    // A refused division leaves the left operand as it was.
    EXPECT_EQ(v.ToInt(), 7);
  }
  CScriptValue truncated = I(7);
  EXPECT_FALSE(truncated.Divide(D(0.5))) << "0.5 truncates to 0";
  CScriptValue v = D(1);
  // The int 0 is widened for a double on the left, so 1 / 0 gives infinity instead of a refusal.
  ASSERT_TRUE(v.Divide(I(0)));
  EXPECT_TRUE(std::isinf(v.ToDouble()));
  v = D(0);
  ASSERT_TRUE(v.Divide(D(0)));
  EXPECT_TRUE(std::isnan(v.ToDouble()));
}

TEST(ScriptValue, NegationWrapsForInts) {
  CScriptValue v = I(5);
  v.Negate();
  EXPECT_EQ(v.ToInt(), -5);
  v = I(kMin);
  v.Negate();
  // 2147483648 does not fit into 32 bits, so the negated minimum wraps back to itself.
  EXPECT_EQ(v.ToInt(), kMin);
  v = D(2.5);
  v.Negate();
  EXPECT_EQ(v.ToDouble(), -2.5);
}

TEST(ScriptValue, DoubleToIntTruncatesAndSaturates) {
  const std::pair<double, int32_t> cases[] = {
      {2.9, 2},     {-2.9, -2},   {0.999, 0},
      {1e12, kMax}, {-1e12, kMin}, {std::numeric_limits<double>::infinity(), kMax},
      {std::nan(""), 0},
  };
  // Values out of range stop at the nearest limit, and NaN, which has none, becomes 0.
  for (const auto& [d, want] : cases) EXPECT_EQ(D(d).ToInt(), want) << d;
}

TEST(ScriptValue, ComparisonsUseDoublesWhenEitherSideIsDouble) {
  using C = ScriptComparison;
  EXPECT_TRUE(CompareScriptValues(I(2), C::kEqual, D(2.0)));
  // Truncating 2.5 to int would make the two sides equal.
  EXPECT_FALSE(CompareScriptValues(I(2), C::kEqual, D(2.5)));
  EXPECT_TRUE(CompareScriptValues(D(2.5), C::kGreater, I(2)));
  EXPECT_TRUE(CompareScriptValues(I(-1), C::kLess, I(0)));
  EXPECT_TRUE(CompareScriptValues(I(3), C::kLessEqual, I(3)));
  EXPECT_TRUE(CompareScriptValues(I(3), C::kGreaterEqual, D(2.99)));
  EXPECT_TRUE(CompareScriptValues(I(3), C::kNotEqual, I(4)));
  // Comparing by a 32-bit subtraction would fail here: kMax - kMin wraps to -1.
  EXPECT_FALSE(CompareScriptValues(I(kMax), C::kLess, I(kMin)));
}

}  // namespace
}  // namespace px
