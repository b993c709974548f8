// A window that shows one picture file scaled to its whole size: image items
// on survey pages and the skin's logo in the survey selection. Its owner
// decides the shown size by sizing the window.
#ifndef PXVIEW_UI_IMAGE_WND_H_
#define PXVIEW_UI_IMAGE_WND_H_

#include <QImage>
#include <QWidget>
#include <string>

namespace px {

class CImageWnd : public QWidget {
 public:
  struct PictureSize {
    int width = 0;
    int height = 0;
  };

  // A child of `parent` named `caption` (the item's file name, or "LOGO").
  CImageWnd(QWidget* parent, const std::u16string& caption, int control_id);

  // Replaces the picture with the file's and reports its pixel size; (0, 0)
  // and no picture when the file is missing or cannot be decoded.
  PictureSize LoadPicture(const std::u16string& path);

  bool has_picture() const { return !image_.isNull(); }
  int control_id() const { return control_id_; }

 protected:
  // Without a picture nothing is drawn, so the parent shows through.
  void paintEvent(QPaintEvent* event) override;

 private:
  int control_id_;
  QImage image_;
};

}  // namespace px

#endif  // PXVIEW_UI_IMAGE_WND_H_
