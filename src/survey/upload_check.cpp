#include "survey/upload_check.h"

#include "device/admin_notice.h"
#include "device/settings_keys.h"
#include "device/work_root.h"
#include "results/upload_file.h"

namespace px {

bool CheckUploadFile() {
  CUploadFile file;
  if (file.OpenUploadFile() || file.CreateUploadFile()) return true;
  // Without a work root the upload file has given the notice already.
  if (!WorkRoot().empty()) NotifyAdminAndClose();
  return false;
}

bool PrepareInterviewStorage() { return CreateWorkFolders(ChooseWorkRoot()) && CheckUploadFile(); }

}  // namespace px
