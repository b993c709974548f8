// The configuration dialog's data and rules, without its widgets: what the
// fields show when it opens, and what OK stores. The dialog widget binds its
// controls to the public members and calls these operations.
#ifndef PXVIEW_DEVICE_CONFIG_DIALOG_H_
#define PXVIEW_DEVICE_CONFIG_DIALOG_H_

#include <string>

namespace px {

inline constexpr char16_t kConfigSaveFailedText[] = u"Save";
inline constexpr char16_t kConfigSaveFailedCaption[] = u"ERROR";

class ConfigDialogData {
 public:
  // Reads the check boxes' settings ("statusbar" pre-selected on a device that
  // never stored it) and the paradata choice, chooses the work root when none
  // is stored and creates the work folders.
  ConfigDialogData();

  // When the dialog opens: the stored device id, else the hardware identifier.
  void InitDialog(const std::string& machine_id_file = "/etc/machine-id");

  // Stores the fields: the device id unless empty, the three check boxes as 0
  // or 1, the paradata choice (0 to 2) and its position box (0 or 1). When one
  // of these numbers cannot be stored, shows "Save" / "ERROR" and returns
  // false: the dialog stays open. A device id of other characters than
  // IsAcceptedDeviceId allows is refused the same way (kDeviceIdRule /
  // "ERROR") before anything is stored. Cancel stores nothing.
  bool Ok();

  // Bound to the dialog's controls.
  std::u16string device_id;
  bool status_bar = false;
  bool back_button = false;
  bool cancel_button = false;
  int paradata = 1;                // "paradata": 0 off, 1 events, 2 events with values
  bool paradata_position = false;  // "paradata_position"
  std::u16string work_path;  // display only: work root + "PX_WORK/"
  std::u16string work_root;
};

}  // namespace px

#endif  // PXVIEW_DEVICE_CONFIG_DIALOG_H_
