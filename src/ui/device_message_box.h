// The message box as the device shows it: text and buttons in the program's
// font at the screen's density, buttons at least as tall as the navigation
// bar, centred on the window it belongs to and never wider than the device's
// screen: a long text takes the screen's width and wraps between words rather
// than stand in a narrow column. Modal, with the texts and answers of a QMessageBox.
#ifndef PXVIEW_UI_DEVICE_MESSAGE_BOX_H_
#define PXVIEW_UI_DEVICE_MESSAGE_BOX_H_

#include <QMessageBox>

namespace px {

class DeviceMessageBox : public QMessageBox {
 public:
  // `parent`: the window the box is centred on; null centres it on the screen.
  DeviceMessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
                   QWidget* parent);

 protected:
  // QMessageBox sizes itself for the desktop when shown; the box is then
  // fitted to the device's screen and placed.
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // As wide as the longest line of text needs, at most the screen's width,
  // the text wrapped at word boundaries; then centred on its window.
  void FitToDevice();

  bool fitting_ = false;
};

}  // namespace px

#endif  // PXVIEW_UI_DEVICE_MESSAGE_BOX_H_
