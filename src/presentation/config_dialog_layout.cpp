#include "presentation/config_dialog_layout.h"

#include <algorithm>

#include "presentation/control_metrics.h"

namespace px {

int ConfigDialogFontHeight(const ScreenScale& scale) { return scale.s_y(12); }

ConfigDialogLayout LayOutConfigDialog(int screen_width, int line_height, const ScreenScale& scale) {
  ConfigDialogLayout l;
  l.font_height = ConfigDialogFontHeight(scale);
  l.box_side = scale.s(20);  // as high as a field's line
  const int margin = scale.s(7);
  const int gap = scale.s_y(2);
  const int thumb = TouchTarget(scale.dpi_y);
  const int padding = ControlPadding(scale);
  const int left = margin;
  const int right = std::max(left + 1, screen_width - margin);
  int y = margin;
  const auto next = [&](int height) {
    const Rect r{left, y, right, y + height};
    y += height + gap;
    return r;
  };
  const int label = line_height;
  const int field = std::max(thumb, line_height + 2 * padding);
  l.work_path_label = next(label);
  l.work_path = next(std::max(thumb, kConfigWorkPathLines * line_height + 2 * padding));
  l.device_id_label = next(label);
  l.device_id = next(field);
  l.gps_label = next(label);
  l.gps = next(kConfigGpsLines * line_height + 2 * padding);
  const int row = std::max(thumb, std::max(line_height, l.box_side) + padding);
  l.status_bar = next(row);
  l.cancel_button = next(row);
  l.back_button = next(row);
  l.paradata_label = next(label);
  l.paradata = next(field);
  l.paradata_position = next(row);
  y += gap;
  const int middle = (left + right) / 2;
  l.ok = Rect{left, y, middle - gap / 2, y + field};
  l.cancel = Rect{middle + gap - gap / 2, y, right, y + field};
  l.width = screen_width;
  l.height = l.ok.bottom + margin;
  return l;
}

}  // namespace px
