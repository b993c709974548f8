// The font the program's own controls and bars draw text in.
#ifndef PXVIEW_UI_PROGRAM_FONT_H_
#define PXVIEW_UI_PROGRAM_FONT_H_

#include <QFont>

namespace px {

// The face named by the "font" setting, weight 100, smoothed, the largest
// whose cell (ascent and descent together) is at most `cell_height` pixels:
// the device gives a font's height as its cell, so a text measured in it is
// no taller than the height asked for. The setting is read on every call, so
// a changed face reaches fonts created afterwards.
QFont ProgramFont(int cell_height);

}  // namespace px

#endif  // PXVIEW_UI_PROGRAM_FONT_H_
