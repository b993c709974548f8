#include "device/storage_folder.h"

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/storage_cards.h"

namespace px {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

std::u16string NameOf(std::u16string path) {
  if (!path.empty()) {
    for (size_t i = 1; i < path.size(); ++i) {
      if (IsSeparator(path[i])) {
        if (i >= 2) path.resize(i);
        break;
      }
    }
  }
  std::u16string name;
  for (char16_t c : path) {
    if (!IsSeparator(c)) name += c;
  }
  return name;
}

bool IsMountedCard(const std::u16string& name) {
  for (const StorageCard& card : StorageCards()) {
    if (card.name == name) return true;
  }
  return false;
}

// A mounted volume's class from the first profile whose folder its name
// begins with; kStorageFolder when a profile list exists and none matches.
// Without a profile list (Linux) the system itself mounted every listed card
// for the user when it was inserted, which is what an AutoMount profile says.
int ClassifyVolume(const std::u16string& name) {
  Registry& registry = CurrentRegistry();
  std::vector<std::u16string> profiles;
  if (!registry.ListSubkeys(kStorageProfilesKey, &profiles)) {
    return name == u"Storage Card" ? kStorageCard : kStorageAutoMount;
  }
  int r = kStorageFolder;
  for (const std::u16string& profile : profiles) {
    std::u16string key = std::u16string(kStorageProfilesKey) + u"\\" + profile;
    RegistryValue folder;
    if (!registry.ReadValue(key, u"Folder", &folder) || folder.type != RegistryValue::Type::kString ||
        name.compare(0, folder.text.size(), folder.text) != 0) {
      continue;
    }
    r = kStorageCard;
    RegistryValue value;
    if (registry.ReadValue(key, u"AutoMount", &value) && value.type == RegistryValue::Type::kNumber) {
      r = kStorageAutoMount;
    }
    if (registry.ReadValue(key, u"Name", &value) && value.type == RegistryValue::Type::kString &&
        value.text == u"IDE Hard Disk Drive") {
      r = kStorageHardDisk;
    }
    break;
  }
  return name == u"Storage Card" ? kStorageCard : r;
}

}  // namespace

int ClassifyStorageFolder(const std::u16string& path) {
  std::u16string name = NameOf(path);
  if (name.empty()) return kStorageNone;
  if (IsMountedCard(name)) return ClassifyVolume(name);
  return IsFolder(PathFromText(u"/" + name)) ? kStorageFolder : kStorageNone;
}

}  // namespace px
