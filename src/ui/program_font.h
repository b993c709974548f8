// The font the program's own controls and bars draw text in.
#ifndef PXVIEW_UI_PROGRAM_FONT_H_
#define PXVIEW_UI_PROGRAM_FONT_H_

#include <QFont>

namespace px {

// The face named by the "font" setting, `pixel_height` pixels high, weight
// 100, smoothed. The setting is read on every call, so a changed face
// reaches fonts created afterwards.
QFont ProgramFont(int pixel_height);

}  // namespace px

#endif  // PXVIEW_UI_PROGRAM_FONT_H_
