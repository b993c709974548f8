// CCameraWindow: the full-screen camera for a photo or a video answer,
// sized for a thumb: the viewfinder, a large shutter (for video Start/Stop
// with the running time) and Cancel. Without a camera it shows why and
// offers only Cancel.
//
// The window only shows and collects taps; what is captured where is the
// capture device's business, which it asks through the callbacks.
#ifndef PXVIEW_UI_CAMERA_WINDOW_H_
#define PXVIEW_UI_CAMERA_WINDOW_H_

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QVideoWidget;

namespace px {

class CCameraWindow : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { kPhoto, kVideo };

  // `problem` not empty: there is no camera to show; the window says so.
  CCameraWindow(QWidget* parent, Mode mode, const QString& title, const QString& problem = QString());

  // Where the camera's picture goes; null without a camera.
  QVideoWidget* viewfinder() const { return viewfinder_; }
  QPushButton* shutter() const { return shutter_; }
  QPushButton* cancel_button() const { return cancel_; }
  QLabel* message() const { return message_; }

  // The shutter was tapped (photo; video: Start, then Stop).
  void set_on_shutter(std::function<void()> on_shutter) { on_shutter_ = std::move(on_shutter); }
  // Shows a video's running time (as minutes and seconds) and turns the
  // shutter into Stop.
  void ShowRecording(qint64 milliseconds);
  // Shows a problem met while capturing in place of the viewfinder.
  void ShowProblem(const QString& problem);

 private:
  QVideoWidget* viewfinder_ = nullptr;
  QLabel* message_;
  QLabel* time_;
  QPushButton* shutter_;
  QPushButton* cancel_;
  std::function<void()> on_shutter_;
};

}  // namespace px

#endif  // PXVIEW_UI_CAMERA_WINDOW_H_
