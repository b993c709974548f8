// Names that look alike but are defined once each: overloads, members,
// other namespaces, anonymous namespaces, declarations, specialisations.
#pragma once
#include <functional>
#define kLimit 3 /* a macro is no definition */
namespace demo {
struct Point;                        // declared here, defined in second.h
inline int Twice(int value) { return 2 * value; }
inline constexpr int kLimitValue = 3;
namespace {
constexpr char kHidden[] = "a;b{";  // each unit has its own
}
class Dialog {
 public:
  static constexpr int kTitle = 1;  // members live in their class
  int Twice(int value) const { return value * 2; }
};
namespace first { inline constexpr int kId = 1; }
}  // namespace demo
template <>
struct std::hash<demo::Dialog> { size_t operator()(const demo::Dialog&) const { return 1; } };
