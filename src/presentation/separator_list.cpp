#include "presentation/separator_list.h"

namespace px {

void SeparatorList::MoveLast(int y) {
  if (!values_.empty()) values_.pop_back();
  values_.push_back(y);
}

std::vector<Rect> SeparatorList::Lines(const Rect& client, int scroll_y, const ScreenScale& scale) const {
  // Lines sit about two points below the rows they close.
  const int offset = scroll_y - (scale.dpi_y / 2 + 192) / scale.dpi_y;
  const int left = client.left + scale.s(5);
  const int right = client.right - scale.s(5);
  std::vector<Rect> lines;
  lines.reserve(values_.size());
  for (int v : values_) lines.push_back(Rect{left, v - offset, right, v - offset + scale.s_y(1)});
  return lines;
}

}  // namespace px
