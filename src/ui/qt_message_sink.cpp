#include "ui/qt_message_sink.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

#include "ui/device_message_box.h"

namespace px {
namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation: return QMessageBox::Information;
    case MessageIcon::kExclamation: return QMessageBox::Warning;
    case MessageIcon::kStop: return QMessageBox::Critical;
    case MessageIcon::kQuestion: return QMessageBox::Question;
    case MessageIcon::kNone: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::kYesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::kOk: break;
  }
  return QMessageBox::Ok;
}

// Closing the box without a button counts as its cancelling answer.
MessageResult FromQt(int button, MessageButtons buttons) {
  switch (button) {
    case QMessageBox::Ok: return MessageResult::kOk;
    case QMessageBox::Cancel: return MessageResult::kCancel;
    case QMessageBox::Yes: return MessageResult::kYes;
    case QMessageBox::No: return MessageResult::kNo;
  }
  switch (buttons) {
    case MessageButtons::kOkCancel: return MessageResult::kCancel;
    case MessageButtons::kYesNo: return MessageResult::kNo;
    case MessageButtons::kOk: break;
  }
  return MessageResult::kOk;
}

MessageResult ShowBox(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                      MessageButtons buttons) {
  return FromQt(MakeMessageBox(text, caption, icon, buttons)->exec(), buttons);
}

}  // namespace

std::unique_ptr<DeviceMessageBox> MakeMessageBox(const std::u16string& text, const std::u16string& caption,
                                                 MessageIcon icon, MessageButtons buttons) {
  auto box = std::make_unique<DeviceMessageBox>(ToQt(icon), QString::fromStdU16String(caption),
                                                QString::fromStdU16String(text), ToQt(buttons),
                                                QApplication::activeWindow());
  box->setTextFormat(Qt::PlainText);  // survey texts may hold '<' without being markup
  if (buttons == MessageButtons::kYesNo) box->setEscapeButton(QMessageBox::No);
  return box;
}

MessageResult QtMessageSink::Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                                  MessageButtons buttons) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!qobject_cast<QApplication*>(app)) {
    // No widgets to show a box with: say it on stderr and answer as if the
    // box was closed, rather than abort.
    std::fprintf(stderr, "%s\n", MessageLine(text, caption).c_str());
    return FromQt(QMessageBox::NoButton, buttons);
  }
  if (QThread::currentThread() == app->thread()) return ShowBox(text, caption, icon, buttons);
  MessageResult result = MessageResult::kOk;
  QMetaObject::invokeMethod(
      app, [&] { result = ShowBox(text, caption, icon, buttons); }, Qt::BlockingQueuedConnection);
  return result;
}

}  // namespace px
