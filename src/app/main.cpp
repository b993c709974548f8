// PXView's entry point. The program window arrives with the application shell;
// until then this shows an empty main window.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("PXView"));
  window.resize(240, 320);
  window.show();
  return app.exec();
}
