// Commands travel from a control up to the window that handles them, as a
// button's click reaches the dialog, bar or view that holds it. Command ids
// are the program's numbers (2002 Next, 1900 the first survey button, ...).
#ifndef PXVIEW_UI_COMMAND_H_
#define PXVIEW_UI_COMMAND_H_

#include "presentation/command_ids.h"

class QWidget;

namespace px {

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // Handles the command; true when it was handled.
  virtual bool OnCommand(int id) = 0;
};

// Sends command `id` from `source` to the nearest window above it that is a
// CommandTarget and returns that window's result; false when there is none.
bool SendCommand(QWidget* source, int id);

}  // namespace px

#endif  // PXVIEW_UI_COMMAND_H_
