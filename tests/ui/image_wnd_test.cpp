/*
 * Checks an image window by loading files from a temporary folder and looking at the pixels its
 * parent then shows. The tests write a file, pass its path to LoadPicture and compare the returned
 * size, has_picture() and the grabbed colours. The parent's own colour shows through wherever the
 * image window draws nothing, which is how a failed load is told from a drawn picture.
 */
#include "ui/image_wnd.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

namespace px {
namespace {

// Differs from the red and blue of the test pictures, so a pixel of this colour was not painted by
// the image window.
const QColor kParentColor(0, 128, 0);

// A parent with its own background and an image window at (10, 10), 40 × 30.
class ImageWndTest : public testing::Test {
 protected:
  ImageWndTest() : image_(&parent_, u"logo.jpg", 1000) {
    parent_.resize(100, 100);
    QPalette p = parent_.palette();
    p.setColor(QPalette::Window, kParentColor);
    parent_.setPalette(p);
    parent_.setAutoFillBackground(true);
    image_.setGeometry(10, 10, 40, 30);
  }

  // A picture whose left half is red and right half blue.
  std::u16string WritePicture(const QString& name, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the picture is saved.
    QPainter(&picture).fillRect(0, 0, width / 2, height, Qt::red);
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    return path.toStdU16String();
  }

  // The file is closed when the function returns, so the bytes are on disk before a caller loads
  // the path.
  std::u16string WriteBytes(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName().toStdU16String();
  }

  std::u16string FifoPath(const QString& name) {
    const QString path = dir_.filePath(name);
    EXPECT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    return path.toStdU16String();
  }

  // Grabbing the parent also renders its child, so coordinates are the parent's: the image window
  // covers x 10 to 49 and y 10 to 39.
  QColor ShownAt(int x, int y) { return parent_.grab().toImage().pixelColor(x, y); }

  QTemporaryDir dir_;
  QWidget parent_;
  // Declared after parent_ so that it is destroyed first; otherwise the parent would try to delete
  // this member as its child.
  CImageWnd image_;
};

TEST_F(ImageWndTest, ReportsThePictureSizeForCommonFormats) {
  for (const char* name : {"a.png", "b.jpg", "c.bmp"}) {
    const CImageWnd::PictureSize size = image_.LoadPicture(WritePicture(name, 400, 300));
    EXPECT_EQ(size.width, 400) << name;
    EXPECT_EQ(size.height, 300) << name;
    EXPECT_TRUE(image_.has_picture()) << name;
  }
  EXPECT_EQ(image_.windowTitle(), "logo.jpg");
  EXPECT_EQ(image_.control_id(), 1000);
}

TEST_F(ImageWndTest, DrawsThePictureScaledToTheWholeWindow) {
  image_.LoadPicture(WritePicture("wide.png", 400, 300));
  // The 400 × 300 picture fills the 40 × 30 window: red left half, blue right half.
  EXPECT_EQ(ShownAt(12, 12), QColor(Qt::red));
  // The colours meet at x = 10 + 40 / 2 = 30, so 29 and 31 lie on either side, and 51 is past the
  // right edge.
  EXPECT_EQ(ShownAt(29, 38), QColor(Qt::red));
  EXPECT_EQ(ShownAt(31, 12), QColor(Qt::blue));
  EXPECT_EQ(ShownAt(49, 38), QColor(Qt::blue));
  EXPECT_EQ(ShownAt(51, 20), kParentColor);
}

TEST_F(ImageWndTest, UnloadablePicturesReportNothingAndLeaveTheParentVisible) {
  const std::u16string unloadable[] = {
      dir_.filePath("missing.png").toStdU16String(),
      WriteBytes("junk.png", QByteArray("not a picture at all")),
      WriteBytes("cut.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
      WriteBytes("empty.jpg", QByteArray()),
      FifoPath("fifo.png"),  // must not wait for a writer that never comes
      dir_.path().toStdU16String(),
  };
  for (const std::u16string& path : unloadable) {
    // Loading a good picture first shows that a failed load also drops the old picture and its
    // size.
    image_.LoadPicture(WritePicture("good.png", 8, 8));
    const CImageWnd::PictureSize size = image_.LoadPicture(path);  // replaces the good one
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    EXPECT_FALSE(image_.has_picture());
    EXPECT_EQ(ShownAt(20, 20), kParentColor);
  }
}

}  // namespace
}  // namespace px
