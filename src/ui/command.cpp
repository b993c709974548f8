/*
 * Starts at the source's parent, so a target passing a command on never gets it back itself.
 */
#include "ui/command.h"

#include <QWidget>

namespace px {

bool SendCommand(QWidget* source, int id) {
  for (QWidget* w = source ? source->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
    if (auto* target = dynamic_cast<CommandTarget*>(w)) return target->OnCommand(id);
  }
  return false;
}

}  // namespace px
