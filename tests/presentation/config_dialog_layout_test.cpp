/*
 * Lays out the configuration dialog for three screens and checks the rules its rectangles must
 * keep rather than exact positions: rows follow each other without overlap, stay inside the dialog
 * and are tall enough to tap. The minimum tap height, TouchTarget, has its own test with fixed
 * numbers, since the layout test relies on it.
 */
#include "presentation/config_dialog_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "presentation/control_metrics.h"

namespace px {
namespace {

TEST(ConfigDialogLayout, OneColumnOfThumbSizedRowsThatFitsTheScreen) {
  struct Case {
    int width;
    int height;
    int dpi;
    int line_height;  // as the toolkit measures the layout's font
  };
  for (const Case& c : {Case{480, 800, 192, 28}, Case{240, 320, 96, 15}, Case{720, 1280, 288, 41}}) {
    const ScreenScale scale{c.dpi, c.dpi};
    // The layout gets the width but not the screen height, so whether the result fits the height
    // is checked afterwards.
    const ConfigDialogLayout l = LayOutConfigDialog(c.width, c.line_height, scale);
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(l.font_height, scale.s_y(12));
    EXPECT_EQ(l.width, c.width);
    // The smallest screen drags the dialog along instead.
    if (c.width >= 480) {
      EXPECT_LE(l.height, c.height);
    }
    // The cancel rectangle is left out because it shares a row with ok and would break the
    // top-below-bottom check; it is compared with ok further down.
    const std::vector<Rect> in_order{l.work_path_label, l.work_path,      l.device_id_label, l.device_id,
                                     l.gps_label,       l.gps,            l.status_bar,      l.cancel_button,
                                     l.back_button,     l.paradata_label, l.paradata,        l.paradata_position,
                                     l.ok};
    for (size_t i = 0; i < in_order.size(); ++i) {
      const Rect& r = in_order[i];
      EXPECT_GE(r.left, 0) << i;
      EXPECT_LE(r.right, l.width) << i;
      EXPECT_LE(r.bottom, l.height) << i;
      if (i > 0) {
        EXPECT_GE(r.top, in_order[i - 1].bottom) << i;
      }
    }
    // Fields across the whole width, so a path shows whole.
    EXPECT_GE(l.work_path.width(), c.width - 2 * scale.s(7));
    EXPECT_EQ(l.device_id.width(), l.work_path.width());
    for (const Rect& tapped : {l.work_path, l.device_id, l.status_bar, l.cancel_button, l.back_button, l.paradata,
                               l.paradata_position, l.ok, l.cancel}) {
      EXPECT_GE(tapped.height(), TouchTarget(c.dpi));
    }
    EXPECT_GE(l.status_bar.width(), l.work_path.width()) << "the whole row toggles";
    EXPECT_GE(l.gps.height(), kConfigGpsLines * c.line_height);
    EXPECT_GE(l.work_path.height(), kConfigWorkPathLines * c.line_height);
    EXPECT_EQ(l.cancel.top, l.ok.top);
    // Touching edges are allowed: cancel may start exactly at ok.right, but not a pixel earlier.
    EXPECT_GT(l.cancel.left, l.ok.right - 1);
    EXPECT_GE(l.ok.width(), TouchTarget(c.dpi));
  }
}

// Seven millimetres are 7 x dpi / 25.4 pixels: 26.5 at 96 dpi becomes 27, while 254 dpi gives
// exactly 70 and is not raised.
TEST(TouchTarget, IsSevenMillimetresRoundedUp) {
  EXPECT_EQ(TouchTarget(96), 27);
  EXPECT_EQ(TouchTarget(192), 53);
  EXPECT_EQ(TouchTarget(254), 70);
}

}  // namespace
}  // namespace px
