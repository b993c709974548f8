// Skin colours (0x00BBGGRR) as Qt colours.
#ifndef PXVIEW_UI_COLOR_H_
#define PXVIEW_UI_COLOR_H_

#include <QColor>

#include "presentation/skin_colors.h"

namespace px {

inline QColor ToQColor(ColorRef color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

}  // namespace px

#endif  // PXVIEW_UI_COLOR_H_
