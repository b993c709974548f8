#include "installer/px_install.h"

#include <filesystem>

#include "installer/detached_process.h"
#include "platform/message.h"
#include "platform/text.h"

namespace {

// The one implementation of the entries that have nothing to do.
int NothingToDo() { return 0; }

}  // namespace

extern "C" {

int Install_Init(PXInstallWindow*, int, int, const char*) { return NothingToDo(); }

int Install_Exit(PXInstallWindow* parent, const char* install_folder, unsigned, unsigned, unsigned, unsigned,
                 unsigned) {
  const std::filesystem::path program = std::filesystem::path(install_folder ? install_folder : "") / "PXView";
  if (px::StartDetached(program, {"config"})) {
    // The program comes to the front once the installer's window is gone.
    if (parent && parent->request_close) parent->request_close(parent);
  } else {
    px::ShowMessage(px::Utf8ToUtf16(program.native()), u"ERROR");
  }
  return 0;
}

int Uninstall_Init(PXInstallWindow*, const char*) { return NothingToDo(); }

int Uninstall_Exit(PXInstallWindow*) { return NothingToDo(); }

}  // extern "C"
