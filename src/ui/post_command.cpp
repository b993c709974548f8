/*
 * Finds the top-level window at once but tests and calls it later, through a QPointer that turns
 * null if the window is destroyed.
 */
#include "ui/post_command.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "ui/command.h"

namespace px {

void PostCommand(QWidget* source, int id) {
  if (source == nullptr) return;
  QPointer<QWidget> window = source->window();
  QMetaObject::invokeMethod(
      window.data(),
      [window, id] {
        if (auto* target = dynamic_cast<CommandTarget*>(window.data())) target->OnCommand(id);
      },
      Qt::QueuedConnection);
}

}  // namespace px
