/*
 * Refits a QMessageBox to the device's screen after Qt has sized it. The constructor sets the
 * fonts and the buttons' minimum sizes, which the later fitting builds on. FitToDevice then runs
 * on showing and on each layout request while the box is visible, and fitting_ stops it from
 * entering itself.
 */
#include "ui/device_message_box.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <algorithm>

#include "ui/device_screen.h"
#include "ui/program_font.h"
#include "ui/qt_rect.h"
#include "presentation/control_metrics.h"

namespace px {

DeviceMessageBox::DeviceMessageBox(Icon icon, const QString& caption, const QString& text,
                                   StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, caption, text, buttons, parent) {
  const ScreenScale& scale = DeviceScreen().scale;
  setFont(ProgramFont(MessageFontHeight(scale)));
  const int button_height = MessageButtonHeight(QFontMetrics(font()).height(), scale);
  for (QAbstractButton* button : this->buttons()) {
    button->setFont(font());
    // At least twice as wide as high: a height of 40 gives 80 by 40.
    button->setMinimumSize(2 * button_height, button_height);
  }
  // The label is found by the object name Qt gives it; if there is none, the text keeps its font.
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setFont(font());
}

void DeviceMessageBox::showEvent(QShowEvent* event) {
  // The base class goes first because it sizes the box here and would otherwise undo the fitting.
  QMessageBox::showEvent(event);
  FitToDevice();
}

bool DeviceMessageBox::event(QEvent* event) {
  const bool handled = QMessageBox::event(event);
  // QMessageBox sizes itself anew when its layout is asked for again.
  if (event->type() == QEvent::LayoutRequest && isVisible()) FitToDevice();
  return handled;
}

void DeviceMessageBox::FitToDevice() {
  if (fitting_) return;  // the sizes set here ask for a layout again
  fitting_ = true;
  const DeviceScreenSetting& screen = DeviceScreen();
  // The window system's frame counts towards the screen's width.
  const int frame_width = frameGeometry().width() - width();
  const int frame_height = frameGeometry().height() - height();
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    label->setWordWrap(true);
    const QFontMetrics metrics(label->font());
    int longest_line = 0;
    // Only the text's own line breaks count: lines of 120 and 300 pixels give 300.
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
      longest_line = std::max(longest_line, metrics.horizontalAdvance(line));
    }
    // The box's width less the label's is what icon and margins take: 400 less 300 leaves 100
    // beside the text.
    const int w = MessageBoxWidth(width(), longest_line, width() - label->width(), screen.width - frame_width);
    // Wrapping makes the text taller as the box gets narrower, so the height is asked for the new
    // width.
    setFixedSize(w, layout() != nullptr && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w) : height());
  }
  // The parent may be a widget inside a window; its top-level window is what counts for centring.
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  const Rect frame = owner != nullptr ? FromQRect(owner->frameGeometry()) : Rect{0, 0, screen.width, screen.height};
  const Rect placed = MessageBoxRect(frame, width() + frame_width, height() + frame_height, screen.width);
  move(placed.left, placed.top);
  fitting_ = false;
}

}  // namespace px
