#include "ui/view.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <cstdlib>

#include "device/settings_keys.h"
#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/text.h"
#include "ui/button_html.h"
#include "ui/control_bar_menu.h"
#include "ui/control_bar_text.h"
#include "ui/device_screen.h"
#include "ui/edit_my.h"
#include "ui/page_layout.h"
#include "ui/post_command.h"
#include "ui/qt_rect.h"
#include "ui/system_sound.h"
#include "presentation/capture_captions.h"
#include "presentation/ui_text.h"
#include "ui/view_document.h"

namespace px {
namespace {

constexpr int kTextCancel = 2;
// How long typed answers gather before the journal takes them: a write a
// second at most while the interviewer types.
constexpr int kAnswersJournalMs = 1000;
constexpr int kTextStatus = 2000;
const QColor kSeparatorQColor(0xD3, 0xD3, 0xD3);

// The page in page coordinates: white, with the separator lines.
class PageCanvas : public QWidget {
 public:
  PageCanvas(QWidget* parent, const SeparatorList* separators) : QWidget(parent), separators_(separators) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const Rect client{0, 0, width(), height()};
    for (const Rect& line : separators_->Lines(client, 0, DeviceScreen().scale)) {
      painter.fillRect(ToQRect(line), kSeparatorQColor);
    }
  }

 private:
  const SeparatorList* separators_;
};

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

void ErrorSound() { PlaySystemSound(SystemSound::kError); }

CButtonHTML* AsButton(QWidget* control) { return dynamic_cast<CButtonHTML*>(control); }

}  // namespace

CPXView::CPXView(QWidget* frame)
    : QScrollArea(frame),
      canvas_(new PageCanvas(this, &separators_)),
      status_bar_(new CControlBarText(frame, kStatusBarId)),
      navigation_bar_(new CControlBarMenu(frame, kNavigationBarId)) {
  std::srand(static_cast<unsigned>(CurrentClock().TickCount()));
  setWidget(canvas_);
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  QPalette white = viewport()->palette();
  white.setColor(viewport()->backgroundRole(), Qt::white);
  viewport()->setPalette(white);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setSingleStep(DeviceScreen().scale.s(20));
  if (MainViewStatusBar() == 0) status_bar_->hide();
  journal_timer_.setSingleShot(true);
  connect(&journal_timer_, &QTimer::timeout, this, [this] { KeepAnswers(); });
}

CPXView::~CPXView() { ClearControls(); }

QSize CPXView::sizeHint() const { return QSize(DeviceScreen().width, DeviceScreen().height); }

bool CPXView::OnCommand(int id) {
  switch (id) {
    case kCommandNext:
      Next();
      return true;
    case kCommandBack:
      Back();
      return true;
    case kCommandCancel:
      Cancel();
      return true;
    case kCommandShowDetails:
      ShowDetails();
      return true;
    case kCommandRecord:
      Record();
      KeepAnswersSoon(kAnswersJournalMs);
      return true;
    case kCommandClock:
      PressClock();
      KeepAnswersSoon(kAnswersJournalMs);
      return true;
    case kCommandPhoto:
    case kCommandVideo:
      TakePicture(id);
      KeepAnswersSoon(kAnswersJournalMs);
      return true;
    default:
      return false;
  }
}

void CPXView::ShowCurrentPage() {
  if (document_ != nullptr) {
    CItemPage* page = document_->GetCurrentPage();
    if (page == nullptr) {
      shown_page_ = nullptr;
      ClearControls();
      PostSurveyFinished();
      return;
    }
    PostFullScreen();
    if (page != shown_page_) RebuildPage(page);
    UpdateStatusText(page);
  }
  page_shown_time_ = CurrentClock().UnixSeconds();
  navigation_bar_->setEnabled(true);
}

void CPXView::RebuildPage(CItemPage* page) {
  has_exclusive_checkbox_ = false;
  if (shown_page_ == nullptr) navigation_bar_->RefreshCaptions();
  setUpdatesEnabled(false);
  for (const Entry& e : entries_) e.control->hide();
  ClearControls();
  shown_page_ = page;
  if (LayOutPage(*this, page)) {
    page->ClearUnshownAnswers();
    DoDataExchange(false);
    // A row order just drawn belongs in the journal, once the page shows.
    if (!page->GetShownRowOrder().empty()) KeepAnswersSoon(0);
  }
  setUpdatesEnabled(true);
  canvas_->update();
  for (const Entry& e : entries_) e.control->show();
  show();
  emit pageLaidOut(page);
}

void CPXView::UpdateStatusText(CItemPage* page) {
  const std::u16string format = UIText(kTextStatus);
  std::u16string text = format.empty() ? u"" : Format(format, page->GetNumber(), document_->GetPageCount());
  if (document_->GetDetailDisplay()) {
    if (!page->GetName().empty()) text += u"  [" + page->GetName() + u"]";
    if (document_->HasPosition()) text = u"GPS " + text;
  }
  status_bar_->SetWindowText(text);
}

void CPXView::ClearControls() {
  // A recording or stopwatch still running belongs to the page that goes: it
  // ends here and keeps its answer, rather than run on into another page.
  EndCaptures();
  // The page's answers have gone where they belong (or the run is given up).
  journal_timer_.stop();
  hide();
  for (const Entry& e : entries_) delete e.control;
  entries_.clear();
  label_items_.clear();
  shown_page_ = nullptr;
}

void CPXView::AddControl(QWidget* control, CItem* item) {
  entries_.push_back(Entry{control, item});
  if (CButtonHTML* button = AsButton(control); button != nullptr && button->kind() != ButtonKind::kPush) {
    connect(button, &QAbstractButton::clicked, this, [this, button] {
      OnChoiceClicked(button);
      KeepAnswersSoon(kAnswersJournalMs);
    });
  }
  if (item->GetKind() == kItemEdit) {
    static_cast<CEditMY*>(control)->SetChangeHandler([this] {
      if (!loading_controls_) KeepAnswersSoon(kAnswersJournalMs);
    });
  }
}

void CPXView::KeepAnswersSoon(int delay_ms) {
  if (journal_timer_.isActive() && journal_timer_.remainingTime() <= delay_ms) return;
  journal_timer_.start(delay_ms);
}

void CPXView::KeepAnswers() {
  if (document_ == nullptr || shown_page_ == nullptr) return;
  DoDataExchange(true);
  document_->KeepAnswersOnScreen();
}

const CPXView::Entry* CPXView::FindEntryByControl(const QWidget* control) const {
  for (const Entry& e : entries_) {
    if (e.control == control) return &e;
  }
  return nullptr;
}

const CPXView::Entry* CPXView::FindEntryByItem(const CItem* item) const {
  for (const Entry& e : entries_) {
    if (e.item == item) return &e;
  }
  return nullptr;
}

CItemText* CPXView::KeepLabelItem(std::unique_ptr<CItemText> label) {
  label_items_.push_back(std::move(label));
  return label_items_.back().get();
}

void CPXView::DoDataExchange(bool save) {
  loading_controls_ = !save;
  for (const Entry& e : entries_) {
    const int kind = e.item->GetKind();
    if (kind == kItemEdit) {
      auto* edit = static_cast<CEditMY*>(e.control);
      auto* item = static_cast<CItemEdit*>(e.item);
      if (save) {
        item->SetTextValue(edit->GetWindowText());
      } else {
        edit->SetWindowText(item->GetTextValue());
      }
    } else if (IsChoiceKind(kind)) {
      auto* button = static_cast<CButtonHTML*>(e.control);
      auto* choice = static_cast<CItemChoice*>(e.item);
      if (save) {
        choice->SetSelected(button->isChecked());
        continue;
      }
      button->setChecked(choice->IsSelected());
      if (kind == kItemCheckbox && choice->GetEdit() != nullptr) {
        if (const Entry* edit = FindEntryByItem(choice->GetEdit())) edit->control->setEnabled(choice->IsSelected());
      }
      if (CButtonHTML* buddy = button->buddy()) {
        button->setEnabled(buddy->isChecked());
        choice->SetSaved(buddy->isChecked());
      }
    }
  }
  loading_controls_ = false;
}

void CPXView::OnChoiceClicked(CButtonHTML* sender) {
  const Entry* entry = FindEntryByControl(sender);
  if (entry == nullptr) return;
  CItem* item = entry->item;
  if (has_exclusive_checkbox_ && item->GetKind() == kItemCheckbox) ApplyExclusiveCheckbox(item);
  if (!has_attached_edit_ || !IsChoiceKind(item->GetKind())) return;
  if (static_cast<CItemChoice*>(item)->GetEdit() != nullptr) EnableAttachedEdit(*entry);
  if (item->GetKind() == kItemOption) FollowOptionEdits();
}

void CPXView::FollowOptionEdits() {
  // Choosing an option deselects the others of its group; their fields
  // must not stay open for input that will not count.
  DoDataExchange(true);
  for (const Entry& e : entries_) {
    if (e.item->GetKind() != kItemOption) continue;
    auto* option = static_cast<CItemChoice*>(e.item);
    if (option->GetEdit() == nullptr) continue;
    if (const Entry* edit = FindEntryByItem(option->GetEdit())) edit->control->setEnabled(option->IsSelected());
  }
}

void CPXView::ApplyExclusiveCheckbox(CItem* item) {
  DoDataExchange(true);
  auto* box = static_cast<CItemCheckbox*>(item);
  if (!box->IsSelected()) return;
  for (const Entry& e : entries_) {
    if (e.item == item || e.item->GetKind() != kItemCheckbox) continue;
    auto* other = static_cast<CItemCheckbox*>(e.item);
    if (box->GetRemoveSelection()) {
      other->SetSelected(false);
    } else if (other->GetRemoveSelection()) {
      other->SetSelected(false);
      break;
    }
  }
  DoDataExchange(false);
}

void CPXView::EnableAttachedEdit(const Entry& sender) {
  DoDataExchange(true);
  auto* choice = static_cast<CItemChoice*>(sender.item);
  const bool on = choice->IsSelected();
  const Entry* edit = FindEntryByItem(choice->GetEdit());
  if (edit == nullptr) return;
  edit->control->setEnabled(on);
  if (shown_page_ == nullptr || shown_page_->GetKind() != kItemTable) return;
  // The other cells of the row follow the leading checkbox.
  for (size_t i = static_cast<size_t>(edit - entries_.data()) + 1; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!IsChoiceKind(e.item->GetKind())) continue;
    CButtonHTML* button = AsButton(e.control);
    if (button == nullptr || button->buddy() == nullptr) break;
    button->setEnabled(on);
    e.item->SetSaved(on);
  }
}

bool CPXView::WithinGuardSecond() const { return CurrentClock().UnixSeconds() - page_shown_time_ < 1; }

void CPXView::Next() {
  navigation_bar_->raise();
  if (!navigation_bar_->isEnabled()) return;
  PlaySystemSound(SystemSound::kDefault);
  if (WithinGuardSecond()) return;
  bool moved;
  {
    WaitCursor wait;
    navigation_bar_->setEnabled(false);
    // The page is checked and, on the last page, the interview saved with
    // what the recording and the stopwatch have taken so far.
    EndCaptures();
    DoDataExchange(true);
    moved = document_ != nullptr && document_->Next();
    if (moved) {
      PostFullScreen();
      ShowCurrentPage();
      return;
    }
    navigation_bar_->setEnabled(true);
  }
  if (document_ != nullptr && document_->GetCurrentPage() != nullptr) return;
  ClearControls();
  PostSurveyFinished();
}

void CPXView::Back() {
  navigation_bar_->raise();
  setFocus();
  if (!navigation_bar_->isEnabled() || WithinGuardSecond()) {
    ErrorSound();
    return;
  }
  bool moved;
  {
    WaitCursor wait;
    navigation_bar_->setEnabled(false);
    DoDataExchange(true);
    moved = document_ != nullptr && document_->Back();
    if (moved) {
      ShowCurrentPage();
    } else {
      navigation_bar_->setEnabled(true);
    }
  }
  PlaySystemSound(moved ? SystemSound::kDefault : SystemSound::kError);
}

void CPXView::Cancel() {
  navigation_bar_->raise();
  const std::u16string question = Format(u"%s?", UIText(kTextCancel));
  if (ShowMessage(question, question, MessageIcon::kQuestion, MessageButtons::kYesNo) != MessageResult::kYes) {
    return;
  }
  if (document_ != nullptr) document_->Cancel();
  ClearControls();
  PostSurveyFinished();
}

void CPXView::ShowDetails() {
  if (document_ == nullptr || document_->GetDetailDisplay()) return;
  document_->SetDetailDisplay(true);
  ShowCurrentPage();
}

void CPXView::PostSurveyFinished() {
  QMetaObject::invokeMethod(this, [this] { emit surveyFinished(); }, Qt::QueuedConnection);
}

void CPXView::PostFullScreen() { PostCommand(this, kCommandFullScreen); }

}  // namespace px
