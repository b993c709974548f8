#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/files.h"
#include "platform/text.h"

namespace px {
namespace fs = std::filesystem;

namespace {

std::mutex source_mutex;
StorageCardSource& Source() {
  static StorageCardSource source;
  return source;
}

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
    if (close <= key.size()) return {};
    std::string value = line.substr(key.size(), close - key.size());
    if (value.compare(0, 6, "$HOME/") == 0) return home / value.substr(6);
    if (!value.empty() && value[0] == '/') return value;
    return {};
  }
  return {};
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Undoes the octal escapes (\040 for a blank) of the mount table.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
        IsOctal(field[i + 3])) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

fs::path WithoutTrailingSeparator(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

// True when `mount` lies directly below `root` or one folder deeper.
bool IsBelowRoot(const fs::path& mount, const fs::path& root) {
  fs::path parent = mount.parent_path();
  return parent == root || parent.parent_path() == root;
}

}  // namespace

std::vector<fs::path> ProgramFolders() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ProgramFoldersOf(ec ? fs::current_path(ec) : exe.parent_path());
}

std::vector<fs::path> ProgramFoldersOf(const fs::path& exe_folder) {
  std::string dir = Env("PXVIEW_PROGRAM_DIR");
  if (!dir.empty()) return {dir};
  const fs::path shared = (exe_folder.parent_path() / "share" / "pxview").lexically_normal();
  const bool installed = IsFolder(shared);
  if (!installed && ::access(exe_folder.c_str(), W_OK) == 0) return {exe_folder};

  // The XDG rule: a relative XDG_DATA_HOME is ignored.
  fs::path data_home = Env("XDG_DATA_HOME");
  if (!data_home.is_absolute()) data_home = HomeFolder() / ".local" / "share";
  const fs::path user = data_home / "PXView";
  std::error_code ec;
  fs::create_directories(user, ec);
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

void SetStorageCardSource(const StorageCardSource& source) {
  std::lock_guard<std::mutex> lock(source_mutex);
  Source() = source;
}

std::vector<StorageCard> StorageCards() {
  StorageCardSource source;
  {
    std::lock_guard<std::mutex> lock(source_mutex);
    source = Source();
  }
  std::vector<StorageCard> cards;
  std::ifstream table(source.mount_table);
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string device, mount_point;
    if (!(fields >> device >> mount_point)) continue;
    fs::path mount = WithoutTrailingSeparator(Unescape(mount_point));
    for (const fs::path& root : source.roots) {
      if (IsBelowRoot(mount, WithoutTrailingSeparator(root))) {
        cards.push_back({Utf8ToUtf16(mount.filename().native()), mount});
        break;
      }
    }
  }
  return cards;
}

}  // namespace px
