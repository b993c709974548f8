// pxsurvey: the command-line face of PXView's own code, for survey authors and tests.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/settings_keys.h"
#include "items/item_table.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/process_memory.h"
#include "ui/services/qt_settings_store.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/options.h"
#include "tools/pxsurvey/pinned_setting.h"
#include "ui/device_screen.h"

namespace pxsurvey {

bool RegisterCommand(const Command& command) {
  const_cast<std::vector<Command>&>(Commands()).push_back(command);
  return true;
}

const std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

namespace {

namespace fs = std::filesystem;

void PrintHelp(FILE* out) {
  std::fprintf(out,
               "usage: pxsurvey [--settings FILE] [--workroot DIR] COMMAND [ARGS]\n\n"
               "Runs PXView's own code from the command line. Messages the program would show\n"
               "in a box are printed as lines \"[caption] text\".\n\n"
               "options (before the command or among its arguments; \"--\" ends them):\n"
               "  --settings FILE  the settings store, an INI file (default: $PXVIEW_SETTINGS,\n"
               "                   else an empty store that lives as long as the run)\n"
               "  --workroot DIR   the work root that receives PX_WORK and dont_delete (created\n"
               "                   when missing; default: a temporary folder removed at the end);\n"
               "                   it is never written into the settings file\n"
               "  --help, -h       this text\n\n"
               "commands:\n");
  for (const Command& c : Commands()) {
    std::fprintf(out, "  %s %s\n      %s\n", c.name, c.usage, c.summary);
  }
  std::fprintf(out, "\nexit status: 0 success, 1 the operation failed, 2 bad usage or unreadable input\n");
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "pxsurvey: %s (see pxsurvey --help)\n", message.c_str());
  return kUsage;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& c : Commands()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// The store the run uses: the INI file when one is named, else memory. A
// named file may be missing (it is created on the first write) but must be
// a readable file when it exists.
std::unique_ptr<px::SettingsStore> OpenSettings(const std::string& file, std::string* error) {
  if (file.empty()) return std::make_unique<px::MemorySettingsStore>();
  std::error_code ec;
  if (fs::exists(file, ec) && (!fs::is_regular_file(file, ec) || ::access(file.c_str(), R_OK) != 0)) {
    *error = "cannot read the settings file " + file;
    return nullptr;
  }
  return std::make_unique<px::QtSettingsStore>(QString::fromLocal8Bit(file.c_str()));
}

// The work root with its trailing separator: `dir`, created when missing, or
// a fresh temporary folder (`temporary` is then set).
bool PrepareWorkRoot(const std::string& dir, fs::path* root, bool* temporary, std::string* error) {
  std::error_code ec;
  if (dir.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "pxsurvey-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      *error = "cannot create a temporary work root";
      return false;
    }
    *root = pattern;
    *temporary = true;
  } else {
    fs::create_directories(dir, ec);
    if (!px::IsFolder(dir)) {
      *error = "cannot use the work root " + dir;
      return false;
    }
    *root = fs::absolute(dir, ec).lexically_normal();
  }
  if (root->has_filename()) *root += "/";
  return true;
}

// Every subcommand works for the device PXView imitates: PXVIEW_SCREEN, else
// the phone a desktop run imitates by default. Tables take their column width
// from its density, so check, convert and eval accept what PXView accepts.
// False, with the reason in `error`, for a setting that names no device.
bool UseDeviceScreen(std::string* error) {
  px::DeviceScreenSetting screen{480, 800, px::ScreenScale{192, 192}};
  const char* text = std::getenv("PXVIEW_SCREEN");
  if (text && *text && !px::ParseDeviceScreenSetting(text, &screen)) {
    *error = std::string("PXVIEW_SCREEN=") + text + ": expected " + px::kDeviceScreenSettingForm;
    return false;
  }
  px::SetDeviceScreen(screen);
  px::SetTableScreenDpi(screen.scale.dpi_x);
  return true;
}

}  // namespace
}  // namespace pxsurvey

int main(int argc, char* argv[]) {
  using namespace pxsurvey;
  px::UseProcessMemorySettings();
  // Subcommands that show widgets need no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  CommonOptions options;
  std::string error;
  if (!ParseCommonOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    return UsageError(error);
  }
  if (options.help) {
    PrintHelp(stdout);
    return kSuccess;
  }
  if (options.command.empty()) {
    PrintHelp(stderr);
    return kUsage;
  }
  const Command* command = FindCommand(options.command);
  if (!command) return UsageError("unknown command '" + options.command + "'");

  if (!UseDeviceScreen(&error)) return UsageError(error);
  std::unique_ptr<px::SettingsStore> store = OpenSettings(options.settings_file, &error);
  if (!store) return UsageError(error);
  std::filesystem::path work_root;
  bool temporary = false;
  if (!PrepareWorkRoot(options.work_root, &work_root, &temporary, &error)) return UsageError(error);

  PinnedSetting settings(store.get(), px::kSectionData, px::kKeyWorkRoot, px::TextFromPath(work_root));
  px::SetSettingsStore(&settings);
  px::LineMessageSink sink;
  px::SetMessageSink(&sink);

  int status = command->run(options.args);
  std::fflush(stdout);

  px::SetMessageSink(nullptr);
  px::SetSettingsStore(nullptr);
  if (temporary) {
    std::error_code ec;
    std::filesystem::remove_all(work_root, ec);
  }
  return status;
}
