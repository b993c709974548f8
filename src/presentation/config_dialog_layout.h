// The configuration dialog at the device's density, computed without
// widgets: one column a screen wide, each label above its field, so a work
// path or a device identifier shows whole; text as large as a page's; check
// box rows and the OK and Cancel buttons a thumb high.
#ifndef PXVIEW_PRESENTATION_CONFIG_DIALOG_LAYOUT_H_
#define PXVIEW_PRESENTATION_CONFIG_DIALOG_LAYOUT_H_

#include "presentation/screen_geometry.h"

namespace px {

struct ConfigDialogLayout {
  int font_height = 0;  // pixels, every text of the dialog
  int box_side = 0;     // a check box's box
  Rect work_path_label, work_path;
  Rect device_id_label, device_id;
  Rect gps_label, gps;  // the GPS field holds kConfigGpsLines lines
  Rect status_bar, cancel_button, back_button;  // whole rows, in this order
  Rect paradata_label, paradata;  // the paradata choice
  Rect paradata_position;         // a whole row
  Rect ok, cancel;
  int width = 0;  // the dialog's size
  int height = 0;
};

constexpr int kConfigGpsLines = 3;
constexpr int kConfigWorkPathLines = 2;  // a long path wraps

// The layout for a screen `screen_width` pixels wide whose text lines are
// `line_height` pixels high in the font of ConfigDialogFontHeight (as the
// font measures).
ConfigDialogLayout LayOutConfigDialog(int screen_width, int line_height, const ScreenScale& scale);

// The font cell height the layout wants: a page's text size. Measure its
// line height, then lay out.
int ConfigDialogFontHeight(const ScreenScale& scale);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_CONFIG_DIALOG_LAYOUT_H_
