#include "ui/dlg_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>

namespace px {

namespace {

// Dialog units of the template ("MS Shell Dlg" 8: 6 × 13 base units at 96 dpi)
// in pixels of the screen the dialog is on.
int DluX(const QWidget* w, int n) { return (n * 6 / 4 * w->logicalDpiX() + 48) / 96; }
int DluY(const QWidget* w, int n) { return (n * 13 / 8 * w->logicalDpiY() + 48) / 96; }

void Place(QWidget* widget, int x, int y, int w, int h) {
  widget->setGeometry(DluX(widget, x), DluY(widget, y), DluX(widget, w), DluY(widget, h));
}

QString ToQ(const std::u16string& text) { return QString::fromStdU16String(text); }

// The GPS text separates its lines with CR LF; the field shows lines.
QString GpsDisplayText(const std::u16string& text) {
  QString shown = ToQ(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

QLabel* AddLabel(QWidget* parent, const char* text, int y) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Place(label, 7, y, 43, 11);
  return label;
}

}  // namespace

void CDlgConfig::CreateControls() {
  setWindowTitle(QStringLiteral("Dialog"));
  AddLabel(this, "Work-Path:", 7);
  work_path_edit_ = new QLineEdit(this);
  work_path_edit_->setObjectName(QStringLiteral("work_path"));
  work_path_edit_->setReadOnly(true);
  work_path_edit_->setFocusPolicy(Qt::ClickFocus);
  Place(work_path_edit_, 52, 7, 97, 14);

  AddLabel(this, "Device-ID:", 23);
  device_id_edit_ = new QLineEdit(this);
  device_id_edit_->setObjectName(QStringLiteral("device_id"));
  Place(device_id_edit_, 52, 22, 97, 14);

  AddLabel(this, "GPS-Test:", 38);
  gps_edit_ = new QPlainTextEdit(this);
  gps_edit_->setObjectName(QStringLiteral("gps_test"));
  gps_edit_->setReadOnly(true);
  gps_edit_->setFocusPolicy(Qt::ClickFocus);
  gps_edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  Place(gps_edit_, 52, 37, 97, 42);

  status_bar_box_ = new QCheckBox(QStringLiteral("Statusbar"), this);
  Place(status_bar_box_, 52, 80, 97, 10);
  cancel_button_box_ = new QCheckBox(QStringLiteral("Cancel-Button"), this);
  Place(cancel_button_box_, 52, 91, 97, 10);
  back_button_box_ = new QCheckBox(QStringLiteral("Back-Button"), this);
  Place(back_button_box_, 52, 102, 97, 10);
  // Paradata below the template's controls: the choice in the order of its
  // stored numbers, so an entry's index is the number.
  AddLabel(this, "Paradata:", 114);
  paradata_box_ = new QComboBox(this);
  paradata_box_->setObjectName(QStringLiteral("paradata"));
  paradata_box_->addItems({QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("With values")});
  Place(paradata_box_, 52, 113, 97, 13);
  paradata_position_box_ = new QCheckBox(QStringLiteral("Paradata-Position"), this);
  Place(paradata_position_box_, 52, 128, 97, 10);
  setTabOrder(device_id_edit_, status_bar_box_);
  setTabOrder(status_bar_box_, cancel_button_box_);
  setTabOrder(cancel_button_box_, back_button_box_);
  setTabOrder(back_button_box_, paradata_box_);
  setTabOrder(paradata_box_, paradata_position_box_);

  // The device confirms with the title bar's OK; a desktop window has none,
  // so OK and Cancel sit under the template's controls.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Place(buttons, 7, 140, 142, 14);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgConfig::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDlgConfig::reject);
  setFixedSize(DluX(this, 156), DluY(this, 158));
}

CDlgConfig::CDlgConfig(QWidget* parent, const std::string& machine_id_file)
    : QDialog(parent),
      // The worker only posts; the text itself is read under GpsTest's lock
      // on this thread.
      gps_([this] { QMetaObject::invokeMethod(this, [this] { RefreshGpsText(); }, Qt::QueuedConnection); }) {
  CreateControls();
  data_.InitDialog(machine_id_file);
  gps_.Start();
  DoDataExchange(false);
}

CDlgConfig::~CDlgConfig() { gps_.Stop(); }

void CDlgConfig::done(int result) {
  // The receiver is closed as soon as the dialog ends, as the device does on
  // destroying the window.
  gps_.Stop();
  QDialog::done(result);
}

void CDlgConfig::DoDataExchange(bool save) {
  if (save) {
    data_.device_id = device_id_edit_->text().toStdU16String();
    data_.status_bar = status_bar_box_->isChecked();
    data_.back_button = back_button_box_->isChecked();
    data_.cancel_button = cancel_button_box_->isChecked();
    data_.paradata = paradata_box_->currentIndex();
    data_.paradata_position = paradata_position_box_->isChecked();
    return;
  }
  // The display-only fields are never read back.
  device_id_edit_->setText(ToQ(data_.device_id));
  gps_edit_->setPlainText(GpsDisplayText(gps_.text()));
  status_bar_box_->setChecked(data_.status_bar);
  back_button_box_->setChecked(data_.back_button);
  cancel_button_box_->setChecked(data_.cancel_button);
  paradata_box_->setCurrentIndex(data_.paradata);
  paradata_position_box_->setChecked(data_.paradata_position);
  work_path_edit_->setText(ToQ(data_.work_path));
}

void CDlgConfig::accept() {
  DoDataExchange(true);
  if (data_.Ok()) QDialog::accept();
}

void CDlgConfig::RefreshGpsText() { gps_edit_->setPlainText(GpsDisplayText(gps_.text())); }

}  // namespace px
