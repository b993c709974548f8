// Two headers that each give demo::kTitle, demo::Twice(int) and demo::Point
// their own definition.
#pragma once
namespace demo {
inline constexpr char16_t kTitle[] = u"Save";
inline int Twice(int value) { return 2 * value; }
struct Point { int x; };
}  // namespace demo
