// Running a survey: the walk over the page list that Next and Back take, the
// history of visited pages, and the random order of blocks of pages.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/text.h"
#include "presentation/row_order.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// Readies a page's answers for a visit: a reset page forgets its choices and
// input fields; then nothing counts as shown until the view shows it again.
void PrepareAnswers(CItemPage* page) {
  for (int i = 0; i < page->GetChildCount(); ++i) {
    CItem* child = page->GetItem(i, true);
    if (IsChoiceKind(child->GetKind())) {
      if (page->GetReset()) static_cast<CItemChoice*>(child)->SetSelected(false);
      child->SetShown(false);
    } else if (child->GetKind() == kItemEdit) {
      if (page->GetReset()) static_cast<CItemEdit*>(child)->SetTextValue(u"");
      child->SetShown(false);
    }
  }
}

}  // namespace

CItemPage* CUmfrage::NextPage() {
  if (pages_.empty()) return nullptr;
  // Each pass enters one page. Passing through more hidden pages than the
  // survey has means their jumps go round in a circle: without this bound the
  // walk would never return.
  for (int passes = 0; passes <= GetPageCount(); ++passes) {
    int index = FirstShownPage(NextTarget());
    if (index >= GetPageCount()) {
      EndRun();
      return nullptr;
    }
    CItemPage* page = EnterPage(index);
    if (!page->IsHidden()) {
      PrepareAnswers(page);
      return page;
    }
  }
  ShowMessage(Format(u"ERROR: NextPage - hidden pages jump in a circle (%s)", current_page_->GetName()));
  EndRun();
  return nullptr;
}

int CUmfrage::NextTarget() {
  if (!current_page_) {
    history_.clear();  // a new run has visited nothing yet
    CheckRNDBlocks();
    start_time_ = CurrentClock().NowUtc();
    return 0;
  }
  int target = 0;
  const std::u16string& script = current_page_->GetNextScript();
  if (!script.empty()) {
    int result = 0;
    if (!RunScript(script, &result)) {
      ShowMessage(u"SYNTAXERROR!");
    } else {
      // Results 0 and 1 shift the page's own target by -1 and 0, so they
      // never jump to the first pages; 2 and more name a page number.
      target = result >= 0 ? result - 1 : result;
      if (target >= 1) return target;
    }
  }
  int own = current_page_->GetNextIndex();
  if (own < 1) return CurrentIndex() + 1;
  target += own;
  // A script that shifts the page's own target below the first page names no
  // page; the walk goes on with the following page as without a target.
  return target < 0 ? CurrentIndex() + 1 : target;
}

int CUmfrage::CurrentIndex() const {
  return history_.empty() ? current_page_->GetNumber() - 1 : history_.back();
}

int CUmfrage::FirstShownPage(int index) {
  while (index < GetPageCount() && !pages_[index]->ThisScriptShows()) ++index;
  return index;
}

CItemPage* CUmfrage::EnterPage(int index) {
  CItemPage* page = pages_[index].get();
  current_page_ = page;
  int entry = page->GetNumber() - 1;
  history_.erase(std::find(history_.begin(), history_.end(), entry), history_.end());
  history_.push_back(entry);
  page->RunSetScript();
  return page;
}

void CUmfrage::EndRun() {
  end_time_ = CurrentClock().NowUtc();
  current_page_ = nullptr;
}

CItemPage* CUmfrage::PreviousPage() {
  CItemPage* current = current_page_;
  if (!current || current->GetNoBack() || history_.size() < 2) return current;
  CItemPage* previous = GetPage(history_[history_.size() - 2]);
  if (!previous || (!block_order_.empty() && previous->IsHidden())) return current;
  history_.pop_back();
  current_page_ = previous;
  return previous;
}

void CUmfrage::CheckRNDBlocks() {
  block_order_.clear();
  ArrangeBlocks(/*given=*/false);
}

bool CUmfrage::RestoreBlockOrder(const std::vector<int>& order) {
  block_order_ = order;
  if (ArrangeBlocks(/*given=*/true)) return true;
  block_order_.clear();
  return false;
}

bool CUmfrage::ArrangeBlocks(bool given) {
  // A given order stands where the run drew its order: at the first block
  // list that has blocks. Until then the run had none.
  bool placed = !given;
  for (int index = 0; index < GetPageCount(); ++index) {
    const CItemPage& page = *pages_[index];
    int names = page.GetRandomBlockCount();
    if (names == 0) continue;
    const int blocks = names - 1;
    if (!placed && blocks > 0) {
      // Checked before anything moves: a refused order leaves the pages as they loaded.
      if (!IsOrderOf(block_order_, blocks)) return false;
      placed = true;
    }
    if (!given && block_order_.empty()) DrawBlockOrder(blocks);
    const int length = placed ? static_cast<int>(block_order_.size()) : 0;
    if (length != blocks) {
      ShowMessage(u"ERROR: CheckRNDBlocks");
      continue;
    }
    int end_mark = MoveBlocks(page);
    // The walk goes on at the end mark; one behind the list would walk in a circle.
    if (end_mark > index) index = end_mark - 1;
  }
  // A given order that no list took is not this survey's.
  return placed || block_order_.empty();
}

void CUmfrage::DrawBlockOrder(int block_count) {
  for (int block = 0; block < block_count; ++block) {
    int position = std::rand() % (static_cast<int>(block_order_.size()) + 1);
    block_order_.insert(block_order_.begin() + position, block);
  }
}

int CUmfrage::MoveBlocks(const CItemPage& page) {
  int names = page.GetRandomBlockCount();
  CItemPage* end_mark = GetPagePerValuename(*page.GetRandomBlock(names - 1));
  if (!end_mark) return -1;
  // Every block but the last drawn moves, in drawing order, to the end mark;
  // its bounds are looked up again for each move.
  for (int j = 0; j < names - 2; ++j) {
    int block = block_order_[j];
    const std::u16string* first_name = page.GetRandomBlock(block);
    const std::u16string* next_name = page.GetRandomBlock(block + 1);
    if (!first_name || !next_name) continue;
    CItemPage* first = GetPagePerValuename(*first_name);
    CItemPage* next = GetPagePerValuename(*next_name);
    if (!first || !next) continue;
    int begin = first->GetNumber() - 1;
    int end = next->GetNumber() - 1;
    int before = end_mark->GetNumber() - 1;
    // Names out of page order would move pages across the end mark.
    if (begin >= end || end > before) {
      ShowMessage(u"ERROR: CheckRNDBlocks");
      continue;
    }
    std::rotate(pages_.begin() + begin, pages_.begin() + end, pages_.begin() + before);
    NumberPages();
  }
  return end_mark->GetNumber() - 1;
}

}  // namespace px
