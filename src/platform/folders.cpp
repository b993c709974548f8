/*
 * Works out from the environment, the executable's place and the file system which folders hold
 * the program's files and where the user's documents lie. ProgramFolders finds the executable's
 * folder and leaves the choice to ProgramFoldersOf; ProgramFolder takes the first entry of that
 * list, and FindProgramFile searches a list in order. Nothing is cached, so a change of
 * environment shows at the next call. Errors in creating a folder are ignored: a returned folder
 * need not exist.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/files.h"

namespace px {
namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

fs::path HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_dir;
  return "/";
}

// The value of XDG_DOCUMENTS_DIR in the user-dirs file ("$HOME/..." or an
// absolute path), or nothing.
fs::path XdgDocumentsDir(const fs::path& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  fs::path file = (config.empty() ? home / ".config" : fs::path(config)) / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    size_t close = line.rfind('"');
    // The key is 19 characters long. A value without a closing quote finds its own opening quote
    // at 18, an empty value closes at 19; both give nothing.
    if (close <= key.size()) return {};
    std::string value = line.substr(key.size(), close - key.size());
    if (value.compare(0, 6, "$HOME/") == 0) return home / value.substr(6);
    if (!value.empty() && value[0] == '/') return value;
    return {};
  }
  return {};
}

}  // namespace

std::vector<fs::path> ProgramFolders() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the current folder stands in for the executable's.
  return ProgramFoldersOf(ec ? fs::current_path(ec) : exe.parent_path());
}

std::vector<fs::path> ProgramFoldersOf(const fs::path& exe_folder) {
  std::string dir = Env("PXVIEW_PROGRAM_DIR");
  if (!dir.empty()) return {dir};
  // For /usr/bin this is /usr/share/pxview.
  const fs::path shared = (exe_folder.parent_path() / "share" / "pxview").lexically_normal();
  const bool installed = IsFolder(shared);
  if (!installed && ::access(exe_folder.c_str(), W_OK) == 0) return {exe_folder};

  // The XDG rule: a relative XDG_DATA_HOME is ignored.
  fs::path data_home = Env("XDG_DATA_HOME");
  if (!data_home.is_absolute()) data_home = HomeFolder() / ".local" / "share";
  const fs::path user = data_home / "PXView";
  std::error_code ec;
  fs::create_directories(user, ec);
  // The user's folder comes first, so a file there wins over the shared one of the same name.
  std::vector<fs::path> folders{user};
  if (installed) folders.push_back(shared);
  return folders;
}

fs::path ProgramFolder() { return ProgramFolders().front(); }

std::optional<fs::path> FindProgramFile(const fs::path& name, const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    if (std::optional<fs::path> found = ResolvePathNoCase(folder / name)) return found;
  }
  return std::nullopt;
}

fs::path DocumentsFolder() {
  fs::path home = HomeFolder();
  fs::path documents = XdgDocumentsDir(home);
  if (documents.empty()) documents = home / "Documents";
  std::error_code ec;
  fs::create_directories(documents, ec);
  return documents;
}

}  // namespace px
