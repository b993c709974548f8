// CDlgConfig: the configuration dialog in which the person who sets up the
// device sees the work path, confirms or enters the device identifier,
// watches the GPS test, switches the status bar and the Back and Cancel
// buttons on or off and chooses what the paradata log keeps. The rules (defaults, what OK stores) are
// ConfigDialogData's and the GPS test is GpsTest's; this class binds them to
// controls.
#ifndef PXVIEW_UI_DLG_CONFIG_H_
#define PXVIEW_UI_DLG_CONFIG_H_

#include <QDialog>
#include <string>

#include "device/config_dialog.h"
#include "device/gps_test.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace px {

// Control ids of the dialog template.
constexpr int kConfigDeviceIdId = 2006;
constexpr int kConfigGpsTextId = 2007;
constexpr int kConfigWorkPathId = 2008;
constexpr int kConfigStatusBarId = 2010;
constexpr int kConfigBackButtonId = 2011;
constexpr int kConfigCancelButtonId = 2012;

class CDlgConfig : public QDialog {
 public:
  // Reads the settings, chooses the work root and creates the work folders
  // when needed, reads the device identifier and starts the GPS test.
  // `parent` may be null. `machine_id_file` is where the hardware identifier
  // is read.
  explicit CDlgConfig(QWidget* parent, const std::string& machine_id_file = "/etc/machine-id");
  // Stops the GPS test and waits for its worker.
  ~CDlgConfig() override;

  // Copies the data into the controls (save = false) or back (true).
  void DoDataExchange(bool save);

  // OK: takes the controls' values and stores them; closes only when every
  // check box was stored, else shows "Save" / "ERROR" and stays open.
  void accept() override;

  const ConfigDialogData& data() const { return data_; }
  QPlainTextEdit* work_path_field() const { return work_path_edit_; }
  QLineEdit* device_id_field() const { return device_id_edit_; }
  QPlainTextEdit* gps_field() const { return gps_edit_; }
  QCheckBox* status_bar_box() const { return status_bar_box_; }
  QCheckBox* back_button_box() const { return back_button_box_; }
  QCheckBox* cancel_button_box() const { return cancel_button_box_; }
  QPushButton* ok_button() const { return ok_button_; }
  QPushButton* cancel_dialog_button() const { return cancel_dialog_button_; }
  QComboBox* paradata_box() const { return paradata_box_; }
  QCheckBox* paradata_position_box() const { return paradata_position_box_; }

 protected:
  // OK that stored everything, Cancel or closing: the GPS test stops.
  void done(int result) override;

 private:
  void CreateControls();
  // Shows the GPS test's latest text; on the user-interface thread only.
  void RefreshGpsText();

  ConfigDialogData data_;
  GpsTest gps_;

  QPlainTextEdit* work_path_edit_ = nullptr;
  QLineEdit* device_id_edit_ = nullptr;
  QPlainTextEdit* gps_edit_ = nullptr;
  QCheckBox* status_bar_box_ = nullptr;
  QCheckBox* back_button_box_ = nullptr;
  QCheckBox* cancel_button_box_ = nullptr;
  QPushButton* ok_button_ = nullptr;
  QPushButton* cancel_dialog_button_ = nullptr;
  QComboBox* paradata_box_ = nullptr;
  QCheckBox* paradata_position_box_ = nullptr;
};

}  // namespace px

#endif  // PXVIEW_UI_DLG_CONFIG_H_
