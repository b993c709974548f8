#include "ui/camera_window.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "ui/device_screen.h"
#include "presentation/capture_captions.h"
#include "presentation/control_metrics.h"
#include "presentation/ui_text.h"

namespace px {
namespace {

constexpr int kTextCancel = 2;

QString Text(int id) { return QString::fromStdU16String(UIText(id)); }

// A caption in the large font, or in a smaller one where the large one would
// not fit half the screen's width.
void SetCaption(QPushButton* button, const QString& caption) {
  const ScreenScale& scale = DeviceScreen().scale;
  const int half = DeviceScreen().width / 2 - 2 * scale.s(5) - 2 * ControlPadding(scale);
  QFont font = button->font();
  font.setPixelSize(scale.s(16));
  font.setPixelSize(FittingFontPixels(scale.s(16), QFontMetrics(font).horizontalAdvance(caption), half));
  button->setFont(font);
  button->setText(caption);
}

}  // namespace

CCameraWindow::CCameraWindow(QWidget* parent, Mode mode, const QString& title, const QString& problem)
    : QDialog(parent), message_(new QLabel(this)), time_(new QLabel(this)),
      shutter_(new QPushButton(this)), cancel_(new QPushButton(this)) {
  setWindowTitle(title);
  const ScreenScale& scale = DeviceScreen().scale;
  // The screen is the limit: long captions and messages wrap or shrink the
  // buttons, they never widen the window past it.
  setMaximumSize(DeviceScreen().width, DeviceScreen().height);
  resize(DeviceScreen().width, DeviceScreen().height);
  // Black around the picture, as a camera looks; texts in white on it.
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  dark.setColor(QPalette::WindowText, Qt::white);
  setPalette(dark);
  setAutoFillBackground(true);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, scale.s(5));
  if (problem.isEmpty()) {
    viewfinder_ = new QVideoWidget(this);
    column->addWidget(viewfinder_, 1);
    message_->hide();
  } else {
    message_->setText(problem);
    column->addWidget(message_, 1);
  }
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  QFont big = font();
  big.setPixelSize(scale.s(16));
  message_->setFont(big);
  time_->setFont(big);
  time_->setAlignment(Qt::AlignCenter);
  time_->setVisible(mode == Mode::kVideo && problem.isEmpty());
  time_->setText(QString::fromStdU16String(MinutesSeconds(0)));
  column->addWidget(time_);

  // Buttons a thumb hits: as wide as half the screen, 12 mm high.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(scale.s(5), 0, scale.s(5), 0);
  for (QPushButton* b : {shutter_, cancel_}) {
    b->setMinimumHeight(scale.s(45));
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(b, 1);
  }
  column->addLayout(row);
  SetCaption(shutter_, Text(mode == Mode::kVideo ? kTextVideoStart : kCommandPhoto));
  SetCaption(cancel_, Text(kTextCancel));
  shutter_->setVisible(problem.isEmpty());
  shutter_->setDefault(true);
  connect(shutter_, &QPushButton::clicked, this, [this] {
    if (on_shutter_) on_shutter_();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CCameraWindow::ShowRecording(qint64 milliseconds) {
  time_->setText(QString::fromStdU16String(MinutesSeconds(milliseconds / 1000)));
  SetCaption(shutter_, Text(kTextVideoStop));
}

void CCameraWindow::ShowProblem(const QString& problem) {
  if (viewfinder_ != nullptr) viewfinder_->hide();
  shutter_->hide();
  time_->hide();
  message_->setText(problem);
  message_->show();
}

}  // namespace px
