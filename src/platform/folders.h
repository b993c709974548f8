// Where the program finds its own files, the user's documents and the
// storage cards.
#ifndef PXVIEW_PLATFORM_FOLDERS_H_
#define PXVIEW_PLATFORM_FOLDERS_H_

#include <filesystem>
#include <string>
#include <vector>

namespace px {

// The folder of the running program, or $PXVIEW_PROGRAM_DIR when set (tests
// and pxsurvey point it at a folder of surveys).
std::filesystem::path ProgramFolder();

// The user's documents folder: XDG_DOCUMENTS_DIR from the XDG user-dirs file,
// else ~/Documents. Created when missing, as the device always has one.
std::filesystem::path DocumentsFolder();

// A removable volume: its folder name (the last part of the mount point, as
// the device names a card) and where it is mounted.
struct StorageCard {
  std::u16string name;
  std::filesystem::path path;
};

// Where cards are looked for: volumes mounted directly below one of `roots`
// or one level deeper (the desktop mounts at /media/<user>/<label>), as listed
// by `mount_table` (lines "device mount-point type ..." as in /proc/self/mounts).
struct StorageCardSource {
  std::vector<std::filesystem::path> roots{"/media", "/run/media"};
  std::filesystem::path mount_table{"/proc/self/mounts"};
};

// Replaces the source for the whole process (tests). Set it before use.
void SetStorageCardSource(const StorageCardSource& source);

// The mounted storage cards in mount order. Empty when the table cannot be read.
std::vector<StorageCard> StorageCards();

}  // namespace px

#endif  // PXVIEW_PLATFORM_FOLDERS_H_
