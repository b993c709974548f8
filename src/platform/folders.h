// Where the program finds its own files and the user's documents.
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

}  // namespace px

#endif  // PXVIEW_PLATFORM_FOLDERS_H_
