/*
 * Settles where the program keeps its files and creates the folders there. Storage cards are
 * looked at only while no root is stored.
 */
#include "device/work_root.h"

#include "device/admin_notice.h"
#include "device/settings_keys.h"
#include "device/storage_folder.h"
#include "device/work_folders.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/storage_cards.h"

namespace px {
namespace {

std::u16string FolderText(const std::filesystem::path& folder) {
  std::u16string text = TextFromPath(folder);
  if (text.empty() || text.back() != u'/') text += u'/';
  return text;
}

// Anything but kFailed counts, so a folder that is already there passes.
bool Created(const std::u16string& folder) { return CreateFolder(PathFromText(folder)) != CreateFolderResult::kFailed; }

}  // namespace

std::u16string ChooseWorkRoot() {
  std::u16string root = WorkRoot();
  if (!root.empty()) return root;
  for (const StorageCard& card : StorageCards()) {
    if (ClassifyStorageFolder(card.name) == kStorageAutoMount) {
      root = FolderText(card.path);
      break;
    }
  }
  // Reached with an empty root when no card qualified.
  if (root.empty()) root = FolderText(DocumentsFolder());
  WriteWorkRoot(root);
  return root;
}

bool CreateWorkFolders(const std::u16string& work_root) {
  // The second folder is not tried when the first fails, so one failure leads to one notice.
  if (Created(UploadFolderPath(work_root)) && Created(WorkFolderPath(work_root))) return true;
  NotifyAdminAndClose();
  return false;
}

}  // namespace px
