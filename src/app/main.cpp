// PXView's entry point: the application object's start-up, then the event
// loop until the main frame closes.
#include <QApplication>
#include <QStringList>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/input_module.h"
#include "app/pxview_app.h"
#include "platform/process_memory.h"
#include "ui/ui_language.h"

int main(int argc, char* argv[]) {
  px::UseProcessMemorySettings();
  // Qt reads the input method when the application object is made.
  const std::string module =
      px::InputModuleFor(std::getenv("QT_IM_MODULE"), std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"));
  if (!module.empty()) qputenv("QT_IM_MODULE", module.c_str());
  QApplication app(argc, argv);
  // The frame is hidden while the survey selection runs; the program ends
  // when the frame closes, not when no window is left on screen.
  QApplication::setQuitOnLastWindowClosed(false);
  const px::UITextLanguageFollower language;

  // Qt has taken its own options out of the arguments.
  const QStringList given = QCoreApplication::arguments();
  std::vector<std::u16string> arguments;
  for (qsizetype i = 1; i < given.size(); ++i) arguments.push_back(given[i].toStdU16String());

  px::CPXViewApp program([] { QCoreApplication::exit(0); });
  if (!program.InitInstance(arguments)) return 1;
  return app.exec();
}
