// Commands posted to the main window, as the device posts WM_COMMAND: they
// arrive after the current event has been handled, never inside it.
#ifndef PXVIEW_UI_POST_COMMAND_H_
#define PXVIEW_UI_POST_COMMAND_H_

class QWidget;

namespace px {

// Queues command `id` for the top-level window of `source` when that window
// handles commands (a CommandTarget); nothing happens otherwise.
void PostCommand(QWidget* source, int id);

}  // namespace px

#endif  // PXVIEW_UI_POST_COMMAND_H_
