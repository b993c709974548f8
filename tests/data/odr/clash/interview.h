/*
 * Counterpart of dialog.h that defines the same three demo names differently.
 */
#pragma once
namespace demo {
inline constexpr char16_t kTitle[] = u"Fehler beim speichern!";
inline int Twice(int n = 1) { return n + n; }
struct Point { double x; };
}  // namespace demo
