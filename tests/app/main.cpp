// The program's widget tests need a QApplication. ctest sets the offscreen
// platform; test discovery and direct runs get it here, since without a
// display QApplication aborts.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/ui_language.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication app(argc, argv);
  // As in the program: windows follow the language of the UI texts.
  const px::UITextLanguageFollower language;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
