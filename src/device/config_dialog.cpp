/*
 * Loads the settings into plain fields, lets the dialog edit them and writes them back on Ok.
 * Construction already touches the disk through CreateWorkFolders, while the device id is filled
 * only by InitDialog, so that has to run before the id field is shown.
 */
#include "device/config_dialog.h"

#include "device/device_id.h"
#include "device/settings_keys.h"
#include "device/work_folders.h"
#include "device/work_root.h"
#include "platform/message.h"

namespace px {

ConfigDialogData::ConfigDialogData()
    : status_bar(DialogStatusBar() == 1),
      back_button(BackButtonSetting() == 1),
      cancel_button(CancelButtonSetting() == 1),
      paradata(ParadataSetting()),
      paradata_position(ParadataPositionSetting() == 1),
      work_root(ChooseWorkRoot()) {
  // Set in the body because work_path is declared before work_root: in the initialiser list it
  // would read work_root before that is constructed.
  work_path = WorkFolderPath(work_root);
  CreateWorkFolders(work_root);
}

void ConfigDialogData::InitDialog(const std::string& machine_id_file) {
  device_id = ConfiguredDeviceId(GetHardwareDeviceId(machine_id_file));
}

bool ConfigDialogData::Ok() {
  // Nothing is stored while the id is refused: the dialog stays open to correct it.
  if (!device_id.empty() && !IsAcceptedDeviceId(device_id)) {
    ShowMessage(kDeviceIdRule, kConfigSaveFailedCaption);
    return false;
  }
  if (!device_id.empty()) Settings().WriteString(kSectionData, kKeyDeviceId, device_id);
  // Every flag is written even when an earlier write failed.
  bool stored = Settings().WriteInt(kSectionData, kKeyStatusBar, status_bar ? 1 : 0);
  // The write stands left of &&, so it runs even when stored is already false.
  stored = Settings().WriteInt(kSectionData, kKeyButtonBack, back_button ? 1 : 0) && stored;
  stored = Settings().WriteInt(kSectionData, kKeyButtonCancel, cancel_button ? 1 : 0) && stored;
  stored = Settings().WriteInt(kSectionData, kKeyParadata, paradata) && stored;
  stored = Settings().WriteInt(kSectionData, kKeyParadataPosition, paradata_position ? 1 : 0) && stored;
  if (!stored) ShowMessage(kConfigSaveFailedText, kConfigSaveFailedCaption);
  return stored;
}

}  // namespace px
