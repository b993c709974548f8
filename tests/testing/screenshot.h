// Widget tests show what they checked: with PXVIEW_TEST_SCREENSHOTS naming a
// folder, a test saves the window it measured there as <name>.png.
#ifndef PXVIEW_TESTS_TESTING_SCREENSHOT_H_
#define PXVIEW_TESTS_TESTING_SCREENSHOT_H_

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace px::testing {

inline void SaveScreenshot(const QPixmap& picture, const char* name) {
  const QString folder = qEnvironmentVariable("PXVIEW_TEST_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  picture.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

inline void SaveScreenshot(QWidget* window, const char* name) { SaveScreenshot(window->grab(), name); }

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_SCREENSHOT_H_
