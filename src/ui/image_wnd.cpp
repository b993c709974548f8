#include "ui/image_wnd.h"

#include <QByteArray>
#include <QPainter>

#include <string>

#include "platform/files.h"

namespace px {

CImageWnd::CImageWnd(QWidget* parent, const std::u16string& caption, int control_id)
    : QWidget(parent), control_id_(control_id) {
  setWindowTitle(QString::fromStdU16String(caption));
  setAccessibleName(windowTitle());
}

CImageWnd::PictureSize CImageWnd::LoadPicture(const std::u16string& path) {
  image_ = QImage();
  update();
  // Read through the core: only a regular file is opened (a FIFO named as a
  // picture would block the page for ever), and a name that is not UTF-8 still
  // finds its file.
  std::string bytes;
  if (path.empty() || !ReadWholeFile(PathFromText(path), &bytes)) return PictureSize{};
  QImage decoded;
  if (!decoded.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())))) {
    return PictureSize{};
  }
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
