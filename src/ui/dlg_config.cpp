#include "ui/dlg_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStyle>
#include <algorithm>

#include "presentation/config_dialog_layout.h"
#include "ui/device_screen.h"
#include "ui/program_font.h"

namespace px {

namespace {

void Place(QWidget* widget, const Rect& r) { widget->setGeometry(r.left, r.top, r.width(), r.height()); }

QString ToQ(const std::u16string& text) { return QString::fromStdU16String(text); }

// The GPS text separates its lines with CR LF; the field shows lines.
QString GpsDisplayText(const std::u16string& text) {
  QString shown = ToQ(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

QLabel* AddLabel(QWidget* parent, const char* text, const Rect& r) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  Place(label, r);
  return label;
}

// A check box that a tap anywhere on its row toggles, with a box of the
// layout's size.
class RowCheckBox : public QCheckBox {
 public:
  RowCheckBox(const char* text, QWidget* parent, int box_side) : QCheckBox(QString::fromLatin1(text), parent) {
    setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(box_side));
  }

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

void CDlgConfig::CreateControls() {
  setWindowTitle(QStringLiteral("Dialog"));
  const ScreenScale& scale = DeviceScreen().scale;
  const QFont text_font = ProgramFont(ConfigDialogFontHeight(scale));
  setFont(text_font);
  const int line_height = QFontMetrics(text_font).lineSpacing();
  ConfigDialogLayout layout = LayOutConfigDialog(DeviceScreen().width, line_height, scale);
  // A screen too short for every field shows them in a page the finger
  // drags along, beside the scroll bar.
  const bool scrolls = layout.height > DeviceScreen().height;
  const int scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (scrolls) layout = LayOutConfigDialog(DeviceScreen().width - scroll_bar, line_height, scale);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
  auto* page = new QWidget;
  // Before any control: a check box's style sheet takes the font its parent
  // has at its creation, and this page gets the dialog's only later.
  page->setFont(text_font);

  AddLabel(page, "Work-Path:", layout.work_path_label);
  // A path longer than the screen is wide goes on to a second line.
  work_path_edit_ = new QPlainTextEdit(page);
  work_path_edit_->setObjectName(QStringLiteral("work_path"));
  work_path_edit_->setReadOnly(true);
  work_path_edit_->setFocusPolicy(Qt::ClickFocus);
  work_path_edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  Place(work_path_edit_, layout.work_path);

  AddLabel(page, "Device-ID:", layout.device_id_label);
  device_id_edit_ = new QLineEdit(page);
  device_id_edit_->setObjectName(QStringLiteral("device_id"));
  Place(device_id_edit_, layout.device_id);

  AddLabel(page, "GPS-Test:", layout.gps_label);
  gps_edit_ = new QPlainTextEdit(page);
  gps_edit_->setObjectName(QStringLiteral("gps_test"));
  gps_edit_->setReadOnly(true);
  gps_edit_->setFocusPolicy(Qt::ClickFocus);
  gps_edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  Place(gps_edit_, layout.gps);

  status_bar_box_ = new RowCheckBox("Statusbar", page, layout.box_side);
  Place(status_bar_box_, layout.status_bar);
  cancel_button_box_ = new RowCheckBox("Cancel-Button", page, layout.box_side);
  Place(cancel_button_box_, layout.cancel_button);
  back_button_box_ = new RowCheckBox("Back-Button", page, layout.box_side);
  Place(back_button_box_, layout.back_button);
  // Paradata below the template's controls: the choice in the order of its
  // stored numbers, so an entry's index is the number.
  AddLabel(page, "Paradata:", layout.paradata_label);
  paradata_box_ = new QComboBox(page);
  paradata_box_->setObjectName(QStringLiteral("paradata"));
  paradata_box_->addItems({QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("With values")});
  Place(paradata_box_, layout.paradata);
  paradata_position_box_ = new RowCheckBox("Paradata-Position", page, layout.box_side);
  Place(paradata_position_box_, layout.paradata_position);
  setTabOrder(device_id_edit_, status_bar_box_);
  setTabOrder(status_bar_box_, cancel_button_box_);
  setTabOrder(cancel_button_box_, back_button_box_);
  setTabOrder(back_button_box_, paradata_box_);
  setTabOrder(paradata_box_, paradata_position_box_);

  // The device confirms with the title bar's OK; a desktop window has none,
  // so OK and Cancel sit under the template's controls.
  ok_button_ = new QPushButton(QStringLiteral("OK"), page);
  ok_button_->setDefault(true);
  Place(ok_button_, layout.ok);
  cancel_dialog_button_ = new QPushButton(QStringLiteral("Cancel"), page);
  Place(cancel_dialog_button_, layout.cancel);
  connect(ok_button_, &QPushButton::clicked, this, &CDlgConfig::accept);
  connect(cancel_dialog_button_, &QPushButton::clicked, this, &CDlgConfig::reject);
  page->setFixedSize(layout.width, layout.height);
  scroll->setWidget(page);
  const int width = layout.width + (scrolls ? scroll_bar : 0);
  const int height = std::min(layout.height, DeviceScreen().height);
  scroll->setGeometry(0, 0, width, height);
  setFixedSize(width, height);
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
  work_path_edit_->setPlainText(ToQ(data_.work_path));
}

void CDlgConfig::accept() {
  DoDataExchange(true);
  if (data_.Ok()) QDialog::accept();
}

void CDlgConfig::RefreshGpsText() { gps_edit_->setPlainText(GpsDisplayText(gps_.text())); }

}  // namespace px
