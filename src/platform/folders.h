// Where the program finds its own files, the user's documents and the
// storage cards.
#ifndef PXVIEW_PLATFORM_FOLDERS_H_
#define PXVIEW_PLATFORM_FOLDERS_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace px {

// The folders holding the program's own files (surveys, skin.xml, the logo,
// UI text files), searched in this order:
// - $PXVIEW_PROGRAM_DIR alone, when set (tests and pxsurvey point it at a
//   folder of surveys);
// - the executable's folder alone, when the user may write to it and it is
//   not an installed program: a build folder or a copied program;
// - else the per-user data folder $XDG_DATA_HOME/PXView (default
//   ~/.local/share/PXView), created when missing, then the installation's
//   shared data folder "../share/pxview" beside the executable's folder, when
//   it exists.
// An executable with that shared data folder beside it is installed.
std::vector<std::filesystem::path> ProgramFolders();
// The same for an executable in `executable_folder`.
std::vector<std::filesystem::path> ProgramFoldersOf(const std::filesystem::path& executable_folder);

// The first program folder: where the user's own files go.
std::filesystem::path ProgramFolder();

// `name` in the first of `folders` that has it (matched ignoring case, as on
// the device), or nothing.
std::optional<std::filesystem::path> FindProgramFile(
    const std::filesystem::path& name, const std::vector<std::filesystem::path>& folders = ProgramFolders());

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
