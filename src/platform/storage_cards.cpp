#include "platform/storage_cards.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/text.h"

namespace px {
namespace fs = std::filesystem;

namespace {

std::mutex source_mutex;
StorageCardSource& Source() {
  static StorageCardSource source;
  return source;
}

std::string UserName() {
  if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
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

// One line of the mount table: "id parent major:minor root mount-point
// options [optional fields] - type source super-options".
struct Mount {
  std::string device;  // "major:minor"
  std::string root;    // the folder of the file system that is mounted
  fs::path mount_point;
};

bool ParseMount(const std::string& line, Mount* mount) {
  std::istringstream fields(line);
  std::string id, parent;
  if (!(fields >> id >> parent >> mount->device >> mount->root)) return false;
  std::string point;
  if (!(fields >> point)) return false;
  mount->root = Unescape(mount->root);
  mount->mount_point = WithoutTrailingSeparator(Unescape(point));
  return true;
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Only a number pair names a device; anything else must not walk the tree.
bool IsDeviceNumber(const std::string& device) {
  size_t colon = device.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == device.size()) return false;
  for (size_t i = 0; i < device.size(); ++i) {
    if (i != colon && (device[i] < '0' || device[i] > '9')) return false;
  }
  return true;
}

bool IsRemovableDevice(const fs::path& sys, const std::string& device) {
  if (!IsDeviceNumber(device)) return false;
  // A partition's flags are its disk's, one folder up; ".." is taken after
  // the device link, as the kernel resolves it.
  fs::path node = sys / "dev" / "block" / device;
  std::error_code ec;
  if (!fs::is_directory(node, ec)) return false;
  fs::path disk = fs::exists(node / "partition", ec) ? node / ".." : node;
  return FirstLine(disk / "removable") == "1" || FirstLine(disk / "device" / "type") == "SD";
}

// True when `mount` lies directly below <root>/<user> for one of `roots`.
bool IsMountedForUser(const fs::path& mount, const StorageCardSource& source, const std::string& user) {
  if (user.empty() || !mount.has_filename()) return false;
  for (const fs::path& root : source.roots) {
    if (mount.parent_path() == WithoutTrailingSeparator(root) / user) return true;
  }
  return false;
}

}  // namespace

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
  const std::string user = source.user.empty() ? UserName() : source.user;
  std::vector<StorageCard> cards;
  std::ifstream table(source.mount_info);
  std::string line;
  while (std::getline(table, line)) {
    Mount mount;
    if (!ParseMount(line, &mount) || mount.root != "/") continue;
    if (!IsMountedForUser(mount.mount_point, source, user)) continue;
    if (!IsRemovableDevice(source.sys, mount.device)) continue;
    cards.push_back({Utf8ToUtf16(mount.mount_point.filename().native()), mount.mount_point});
  }
  return cards;
}

}  // namespace px
