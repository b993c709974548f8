/*
 * Completes the Point that first.h declares and adds look-alike names that are all separate
 * entities.
 */
#pragma once
#include <functional>
namespace demo {
struct Point { int x = 0; };
inline double Twice(double value) { return 2 * value; }
namespace {
// The quotes and the semicolon belong to the raw string and end nothing.
constexpr char kHidden[] = R"(x = "y" ;)";
}
class Interview {
 public:
  static constexpr int kTitle = 2;
  int Twice(int value) const { return value + value; }
};
namespace second { inline constexpr int kId = 2; }
}  // namespace demo
template <>
struct std::hash<demo::Interview> { size_t operator()(const demo::Interview&) const { return 2; } };
