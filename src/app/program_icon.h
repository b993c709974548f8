// The program's icon, drawn rather than loaded so the program needs no image
// plug-in and no file beside it. resources/pxview.svg is the same picture for
// the desktop entry.
#ifndef PXVIEW_APP_PROGRAM_ICON_H_
#define PXVIEW_APP_PROGRAM_ICON_H_

#include <QIcon>

namespace px {

// The icon as a window takes it: its pictures are drawn when first asked for,
// and a window on a platform that shows no icons (the device's full screen)
// never asks.
QIcon ProgramIcon();

// The same pictures, drawn at once: 16, 32, 48, 64 and 128 pixels square.
QIcon DrawnProgramIcon();

}  // namespace px

#endif  // PXVIEW_APP_PROGRAM_ICON_H_
