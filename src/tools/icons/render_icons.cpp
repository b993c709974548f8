// Writes the program's icon as PNG files for the desktop's icon theme:
//   pxview_icons OUT_DIR SIZE... -> OUT_DIR/<size>x<size>/apps/pxview.png
// Drawn by the same code as the window icon, so both always match.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

#include "app/program_icon.h"

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: pxview_icons OUT_DIR SIZE...\n");
    return 2;
  }
  const QIcon icon = px::DrawnProgramIcon();
  for (qsizetype i = 2; i < args.size(); ++i) {
    bool ok = false;
    const int size = args[i].toInt(&ok);
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(size);
    if (!ok || size <= 0 || !QDir().mkpath(folder) ||
        !icon.pixmap(size, size).save(folder + QStringLiteral("/pxview.png"))) {
      std::fprintf(stderr, "pxview_icons: cannot write the %s icon below %s\n", qPrintable(args[i]),
                   qPrintable(args[1]));
      return 1;
    }
  }
  return 0;
}
