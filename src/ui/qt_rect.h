// The program's rectangles (right and bottom just outside) as Qt's and back.
#ifndef PXVIEW_UI_QT_RECT_H_
#define PXVIEW_UI_QT_RECT_H_

#include <QRect>

#include "presentation/screen_geometry.h"

namespace px {

inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
inline Rect FromQRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace px

#endif  // PXVIEW_UI_QT_RECT_H_
