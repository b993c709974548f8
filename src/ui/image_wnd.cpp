#include "ui/image_wnd.h"

#include <QImageReader>
#include <QPainter>

namespace px {

CImageWnd::CImageWnd(QWidget* parent, const std::u16string& caption, int control_id)
    : QWidget(parent), control_id_(control_id) {
  setWindowTitle(QString::fromStdU16String(caption));
  setAccessibleName(windowTitle());
}

CImageWnd::PictureSize CImageWnd::LoadPicture(const std::u16string& path) {
  image_ = QImage();
  update();
  QImageReader reader(QString::fromStdU16String(path));
  QImage decoded;
  if (!reader.read(&decoded)) return PictureSize{};
  image_ = std::move(decoded);
  return PictureSize{image_.width(), image_.height()};
}

void CImageWnd::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  // Transparent pictures sit on the parent's background colour.
  const QWidget* parent = parentWidget();
  painter.fillRect(rect(), parent ? parent->palette().color(parent->backgroundRole())
                                  : palette().color(backgroundRole()));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), image_);
}

}  // namespace px
