// The grey lines between the rows of a page: one y value (page coordinates)
// per line, collected while the page is laid out, and the strips the view's
// background paints for them.
#ifndef PXVIEW_PRESENTATION_SEPARATOR_LIST_H_
#define PXVIEW_PRESENTATION_SEPARATOR_LIST_H_

#include <vector>

#include "presentation/screen_geometry.h"
#include "presentation/skin_colors.h"

namespace px {

class SeparatorList {
 public:
  void Clear() { values_.clear(); }

  // A line under a choice's label or under a table row.
  void Add(int y) { values_.push_back(y); }
  // A line under any other item: lines begin only with the first choice.
  void AddUnderItem(int y) {
    if (!values_.empty()) values_.push_back(y);
  }
  // An attached field moves its choice's line below itself.
  void MoveLast(int y);
  // No line goes under the last row of a page.
  void EndPage() {
    if (!values_.empty()) values_.pop_back();
  }

  bool empty() const { return values_.empty(); }
  const std::vector<int>& values() const { return values_; }

  // The strips to fill with the separator colour in a client area scrolled
  // down by `scroll_y`: inset by s(5) on both sides, s_y(1) high.
  std::vector<Rect> Lines(const Rect& client, int scroll_y, const ScreenScale& scale) const;

 private:
  std::vector<int> values_;
};

// The colour of the separator lines (#D3D3D3).
constexpr ColorRef kSeparatorColor = Rgb(0xD3, 0xD3, 0xD3);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_SEPARATOR_LIST_H_
