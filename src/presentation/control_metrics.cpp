#include "presentation/control_metrics.h"

#include <algorithm>
#include <cstdint>

#include "presentation/bar_geometry.h"

namespace px {
namespace {

constexpr int kMinFieldLine = 20;        // at 96 dpi

}  // namespace

int TouchTarget(int dpi) { return (70 * dpi + 253) / 254; }  // rounded up

int ThumbSized(int length, int dpi) { return std::max(length, TouchTarget(dpi)); }

Rect MediaButtonSize(int content_width, int content_height, const ScreenScale& scale) {
  return Rect{0, 0, std::max(content_width, scale.s(200)),
              ThumbSized(std::max(content_height, scale.s(25)), scale.dpi_y)};
}

int FontPixelHeight(int points, const ScreenScale& scale) { return points * scale.factor(); }

int LabelFontSize(int item_font_size, const ScreenScale& scale) { return item_font_size + scale.s(4); }

int ControlPadding(const ScreenScale& scale) { return scale.s(5); }

int EditFieldHeight(int lines, int line_height, const ScreenScale& scale) {
  const int line = std::max(line_height, scale.s(kMinFieldLine));
  return std::max(lines, 1) * line + 2 * ControlPadding(scale);
}

int MessageFontHeight(const ScreenScale& scale) { return NavigationCaptionHeight(scale); }

int MessageButtonHeight(int line_height, const ScreenScale& scale) {
  return std::max(line_height + 2 * ControlPadding(scale), NavigationBarHeight(scale));
}

int MessageBoxWidth(int natural_width, int longest_line, int chrome, int available) {
  return std::min(available, std::max(natural_width, longest_line + chrome));
}

Rect MessageBoxRect(const Rect& frame, int width, int height, int screen_width) {
  const int w = std::min(width, screen_width);
  int left = frame.left + (frame.width() - w) / 2;
  left = std::max(frame.left, std::min(left, frame.left + screen_width - w));
  const int top = std::max(frame.top, frame.top + (frame.height() - height) / 2);
  return Rect{left, top, left + w, top + height};
}

int FittingFontPixels(int wanted, int text_width, int available) {
  if (text_width <= available || text_width <= 0) return wanted;
  return std::max(1, static_cast<int>(static_cast<int64_t>(wanted) * std::max(available, 0) / text_width));
}

int TableColumnWidth(int table_width, bool given, int longest_word, int first_word, int columns,
                     int usable_width, const ScreenScale& scale) {
  const int base = scale.factor() * table_width;
  if (given) return base;
  const int padding = ControlPadding(scale);
  const int thumb = TouchTarget(scale.dpi_x);
  const int fitted = std::max({base, longest_word + 2 * padding, thumb});
  if (columns < 2) return fitted;
  const int answers = columns - 1;
  const int third = (usable_width - usable_width / 3) / answers;
  const int beside_first_word =
      std::max({(usable_width - first_word - padding) / answers, longest_word, thumb});
  return std::max(base, std::min({fitted, third, beside_first_word}));
}

}  // namespace px
