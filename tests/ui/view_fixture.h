// A document of hand-built pages for the view and layout tests, and a frame
// that docks the view with its bars and records what reaches it.
#ifndef PXVIEW_TESTS_UI_VIEW_FIXTURE_H_
#define PXVIEW_TESTS_UI_VIEW_FIXTURE_H_

#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/clock.h"
#include "ui/control_bar_menu.h"
#include "ui/control_bar_text.h"
#include "ui/ui_fixture.h"
#include "ui/view.h"
#include "ui/view_document.h"

namespace px {

class FakeDocument : public ViewDocument {
 public:
  CItemPage* GetCurrentPage() override { return current_ < static_cast<int>(pages.size()) ? pages[current_].get() : nullptr; }
  int GetPageCount() override { return static_cast<int>(pages.size()); }
  CUmfrage* GetSurvey() override { return nullptr; }
  bool Next() override {
    ++next_calls;
    if (on_next) on_next();
    if (refuse_next) return false;
    ++current_;
    return current_ < static_cast<int>(pages.size());
  }
  bool Back() override {
    if (current_ == 0) return false;
    --current_;
    return true;
  }
  void KeepAnswersOnScreen() override { ++keep_calls; }
  bool GetDetailDisplay() override { return detail; }
  void SetDetailDisplay(bool on) override { detail = on; }
  bool HasPosition() override { return position; }
  std::u16string GetPathName() override { return path; }

  // Adds a page of `kind` numbered after the others.
  template <typename Page = CItemQuestion>
  Page* AddPage(const std::u16string& text, const std::u16string& name = u"") {
    auto page = std::make_unique<Page>(nullptr);
    page->SetText(text);
    page->SetName(name);
    page->SetNumber(GetPageCount() + 1);
    Page* raw = page.get();
    pages.push_back(std::move(page));
    return raw;
  }

  std::vector<std::unique_ptr<CItemPage>> pages;
  int current_ = 0;
  int next_calls = 0;
  int keep_calls = 0;  // the journal was asked to take the answers on screen
  std::function<void()> on_next;  // sees the page as the document takes it
  bool refuse_next = false;
  bool detail = false;
  bool position = false;
  std::u16string path = u"/surveys/Shop.csv";
};

template <typename Item>
Item* AddChild(CItemPage* page, const std::u16string& text) {
  auto item = std::make_unique<Item>(page);
  item->SetText(text);
  Item* raw = item.get();
  page->AppendChild(std::move(item));
  return raw;
}

inline CItemEdit* Attach(CItemChoice* choice) {
  auto edit = std::make_unique<CItemEdit>(choice);
  CItemEdit* raw = edit.get();
  choice->SetEdit(std::move(edit));
  return raw;
}

// The control the view made for `item`, when it is a `Control`.
template <typename Control>
Control* ControlOf(CPXView& view, const CItem* item) {
  const CPXView::Entry* e = view.FindEntryByItem(item);
  return e ? dynamic_cast<Control*>(e->control) : nullptr;
}

// The frame: status bar, view, navigation bar, one above the other.
class TestFrame : public CommandRecorder {
 public:
  TestFrame() : view(this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view.status_bar());
    layout->addWidget(&view, 1);
    layout->addWidget(view.navigation_bar());
    QObject::connect(&view, &CPXView::surveyFinished, [this] { ++finished; });
    QObject::connect(&view, &CPXView::pageLaidOut, [this](CItemPage* p) { laid_out.push_back(p); });
    show();
  }
  bool OnCommand(int id) override {
    CommandRecorder::OnCommand(id);
    return view.OnCommand(id);
  }

  CPXView view;
  int finished = 0;
  std::vector<CItemPage*> laid_out;
};

// Every test starts on a 240×320 screen with a standing clock.
class ViewTestBase : public ::testing::Test {
 protected:
  ViewTestBase() {
    UseSmallDeviceScreen();
    SetTableScreenDpi(96);
    SetClock(&clock_);
  }
  ~ViewTestBase() override { SetClock(nullptr); }

  void Tick(int seconds = 1) { clock_.Advance(seconds * 1000); }
  // Shows the first page and lets the guard second pass.
  void Start(TestFrame& frame) {
    frame.view.SetDocument(&doc_);
    frame.view.OnUpdate();
    Tick();
  }
  template <typename Control>
  Control* ControlOf(TestFrame& frame, const CItem* item) {
    return px::ControlOf<Control>(frame.view, item);
  }

  ScopedSettings settings_;
  SettableClock clock_{UnixMillisToFileTime(1700000000000LL)};
  FakeDocument doc_;
};

}  // namespace px

#endif  // PXVIEW_TESTS_UI_VIEW_FIXTURE_H_
