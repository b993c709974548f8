// The program's icon, drawn rather than loaded so the program needs no image
// plug-in and no file beside it. resources/pxview.svg is the same picture for
// the desktop entry.
#ifndef PXVIEW_APP_PROGRAM_ICON_H_
#define PXVIEW_APP_PROGRAM_ICON_H_

#include <QIcon>

namespace px {

QIcon ProgramIcon();

}  // namespace px

#endif  // PXVIEW_APP_PROGRAM_ICON_H_
