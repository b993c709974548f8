#include "survey/upload_check.h"

#include "device/admin_notice.h"
#include "device/settings_keys.h"
#include "device/work_folders.h"
#include "device/work_root.h"
#include "platform/files.h"
#include "results/upload_file.h"

namespace px {

bool CheckUploadFile() {
  CUploadFile file;
  if (file.OpenUploadFile() || file.CreateUploadFile()) {
    // Backup copies and journals that a killed program left half-written.
    RemoveLeftoverTemps(PathFromText(WorkFolderPath(WorkRoot())));
    return true;
  }
  // Without a work root the upload file has given the notice already.
  if (!WorkRoot().empty()) NotifyAdminAndClose();
  return false;
}

bool PrepareInterviewStorage(WhenBusy when_busy, const std::function<void()>& waiting) {
  const std::u16string root = ChooseWorkRoot();
  return CreateWorkFolders(root) && LockWorkRoot(root, when_busy, waiting) && CheckUploadFile();
}

}  // namespace px
