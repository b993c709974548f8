// Widget tests run on Qt's offscreen platform with one application object.
#include <QApplication>
#include <gtest/gtest.h>

#include "ui/ui_language.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // As in the program: windows follow the language of the UI texts.
  const px::UITextLanguageFollower language;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
