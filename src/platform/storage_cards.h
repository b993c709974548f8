// The storage cards of a Linux device: the removable volumes the system
// mounted for the user, as udisks does when a stick or card is inserted
// (/media/<user>/<label> on Debian, /run/media/<user>/<label> elsewhere).
#ifndef PXVIEW_PLATFORM_STORAGE_CARDS_H_
#define PXVIEW_PLATFORM_STORAGE_CARDS_H_

#include <filesystem>
#include <string>
#include <vector>

namespace px {

// A card: its folder name (the last part of the mount point, as the device
// names a card) and where it is mounted.
struct StorageCard {
  std::u16string name;
  std::filesystem::path path;
};

// Where cards are looked for. A volume counts as a card when
// - `mount_info` (in the form of /proc/self/mountinfo) lists it mounted with
//   its whole file system (not a bind mount of a folder inside it) directly
//   below <root>/<user>/ for one of `roots`, and
// - its block device is removable by `sys` (the sysfs tree): the disk's
//   "removable" flag, or an SD card in a card slot, which the kernel never
//   flags removable. Network and other device-less mounts are no cards.
struct StorageCardSource {
  std::filesystem::path mount_info{"/proc/self/mountinfo"};
  std::filesystem::path sys{"/sys"};
  std::vector<std::filesystem::path> roots{"/media", "/run/media"};
  std::string user;  // empty: the user running the program
};

// Replaces the source for the whole process (tests). Set it before use.
void SetStorageCardSource(const StorageCardSource& source);

// The mounted storage cards in mount order. Empty when the table cannot be read.
std::vector<StorageCard> StorageCards();

}  // namespace px

#endif  // PXVIEW_PLATFORM_STORAGE_CARDS_H_
