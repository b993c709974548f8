// Shared pieces of the widget tests: the 240×320 screen at 96 dpi that the
// examples are given for, and a window that records the commands reaching it.
#ifndef PXVIEW_TESTS_UI_UI_FIXTURE_H_
#define PXVIEW_TESTS_UI_UI_FIXTURE_H_

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/settings_store.h"
#include "ui/command.h"
#include "ui/device_screen.h"
#include "presentation/ui_text.h"

namespace px {

// The 240×320 screen at 96 dpi with the English texts.
inline void UseSmallDeviceScreen() {
  SetDeviceScreen(DeviceScreenSetting{240, 320, ScreenScale{96, 96}});
  UITextTable().Load(kLanguageEnglish, false);
}

// A top-level window standing in for the frame.
class CommandRecorder : public QWidget, public CommandTarget {
 public:
  CommandRecorder() { resize(240, 320); }
  bool OnCommand(int id) override {
    commands.push_back(id);
    return true;
  }
  std::vector<int> commands;
};

// Delivers posted events and queued calls.
inline void DeliverPosted() { QCoreApplication::processEvents(); }

// Stylus and keyboard input as the platform delivers it.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &event);
}
inline void Press(QWidget* w, QPoint at) { SendMouse(w, QEvent::MouseButtonPress, at); }
inline void Release(QWidget* w, QPoint at) { SendMouse(w, QEvent::MouseButtonRelease, at); }
inline void Tap(QWidget* w, QPoint at) {
  Press(w, at);
  Release(w, at);
}
inline void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
  }
}

// Installs a fresh in-memory settings store for one test.
class ScopedSettings {
 public:
  ScopedSettings() { SetSettingsStore(&store_); }
  ~ScopedSettings() { SetSettingsStore(nullptr); }
  MemorySettingsStore& store() { return store_; }

 private:
  MemorySettingsStore store_;
};

}  // namespace px

#endif  // PXVIEW_TESTS_UI_UI_FIXTURE_H_
