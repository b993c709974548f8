#include "items/item_page.h"

#include <algorithm>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_strings.h"
#include "items/stopwatch.h"
#include "platform/strings.h"
#include "platform/text.h"

namespace px {

int AppendPageNames(std::vector<std::u16string>& list, const std::u16string& text) {
  std::u16string names = RemoveChars(text, u" ");
  size_t start = 0;
  while (start < names.size()) {
    size_t comma = names.find(u',', start);
    if (comma == std::u16string::npos) {
      list.push_back(names.substr(start));
      break;
    }
    list.push_back(names.substr(start, comma - start));
    start = comma + 1;
  }
  return static_cast<int>(list.size());
}

CItemPage::CItemPage(SurveyPages* survey) : CItem(nullptr, kItemPage), survey_(survey) {}

CItemPage::~CItemPage() = default;

int CItemPage::GetNextIndex() { return -1; }

int CItemPage::Check() { return 0; }

void CItemPage::SetNumber(int n) {
  number_ = n;
  if (GetName().empty()) SetName(Format(u"Q%i", n));
}

CItem* CItemPage::GetNthOfKind(int kind, int n) const {
  if (kind < 0 || kind >= kItemKindCount || n < 0 || n >= counts_[kind]) return nullptr;
  for (const auto& child : children_) {
    if (child->GetKind() == kind && n-- == 0) return child.get();
  }
  return nullptr;
}

int CItemPage::GetKindCount(int kind) const {
  return kind >= 0 && kind < kItemKindCount ? counts_[kind] : 0;
}

CItem* CItemPage::FindItemByName(const std::u16string& name) const {
  std::u16string wanted = Trim(name);
  for (const auto& child : children_) {
    if (!child->GetName().empty() && child->GetName() == wanted) return child.get();
  }
  return nullptr;
}

void CItemPage::AppendChild(std::unique_ptr<CItem> child) { children_.push_back(std::move(child)); }

void CItemPage::InsertChild(int position, std::unique_ptr<CItem> child) {
  position = std::clamp(position, 0, GetChildCount());
  children_.insert(children_.begin() + position, std::move(child));
}

void CItemPage::DeleteChild(int position) {
  if (position >= 0 && position < GetChildCount()) children_.erase(children_.begin() + position);
}

void CItemPage::SortChildren() {
  SortByDisplayOrder(children_);
}

void CItemPage::ClearChildren() {
  std::fill(std::begin(counts_), std::end(counts_), 0);
  children_.clear();
  if (logic_) logic_->random_blocks.clear();
}

void CItemPage::CountKinds() {
  std::fill(std::begin(counts_), std::end(counts_), 0);
  for (const auto& child : children_) {
    int kind = child->GetKind();
    if (kind >= 0 && kind < kItemKindCount) ++counts_[kind];
  }
}

void CItemPage::ClearUnshownAnswers() {
  const bool stopwatch = HasStopwatch(*this);
  for (const auto& child : children_) {
    if (child->IsShown()) continue;
    if (IsChoiceKind(child->GetKind())) {
      static_cast<CItemChoice*>(child.get())->SetSelected(false);
    } else if (child->GetKind() == kItemEdit && !(stopwatch && IsStopwatchTimeField(*child))) {
      static_cast<CItemEdit*>(child.get())->SetTextValue(u"");
    }
  }
}

void CItemPage::SetRandomRows(bool on, int fixed_count) {
  if (!row_order_ && !on && fixed_count == 0) return;
  RowOrder& order = MutableRowOrder();
  order.random = on;
  order.fixed_count = fixed_count;
}

const CItemPage::RowOrder& CItemPage::row_order() const {
  static const RowOrder kNone;
  return row_order_ ? *row_order_ : kNone;
}

CItemPage::RowOrder& CItemPage::MutableRowOrder() {
  if (!row_order_) row_order_ = std::make_unique<RowOrder>();
  return *row_order_;
}

void CItemPage::SetRowOrder(std::vector<int> order, bool keeps) {
  if (!row_order_ && order.empty() && !keeps) return;
  RowOrder& part = MutableRowOrder();
  part.shown = std::move(order);
  part.keeps = keeps;
}

const std::u16string* CItemPage::GetRandomBlock(int i) const {
  return i >= 0 && i < GetRandomBlockCount() ? &logic().random_blocks[i] : nullptr;
}

const CItemPage::Logic& CItemPage::logic() const {
  static const Logic kNone;
  return logic_ ? *logic_ : kNone;
}

bool CItemPage::Logic::empty() const {
  return random_blocks.empty() && hide_items.empty() && show_items.empty() && next_script.empty() &&
         print_script.empty() && set_script.empty() && this_script.empty();
}

CItemPage::Logic& CItemPage::MutableLogic() {
  if (!logic_) logic_ = std::make_unique<Logic>();
  return *logic_;
}

void CItemPage::SetScript(std::u16string Logic::*field, const std::u16string& script) {
  if (logic_ || !script.empty()) MutableLogic().*field = script;
}

CItemQuestion::CItemQuestion(SurveyPages* survey) : CItemPage(survey) { ChangeKind(kItemQuestion); }

int CItemQuestion::GetNextIndex() {
  if (Check() == 0) {
    for (int i = 0; i < GetChildCount(); ++i) {
      CItem* child = GetItem(i, true);
      if (child->GetKind() != kItemOption || !static_cast<CItemChoice*>(child)->IsSelected()) continue;
      int index = child->GetNextIndex();
      if (index != -1) return index;
    }
  }
  int own = ResolveNextIndex(GetSurvey());
  return own > 0 ? own - 1 : own;
}

int CItemQuestion::OwnChoiceCount() const {
  return GetKindCount(kItemOption) + GetKindCount(kItemCheckbox);
}

}  // namespace px
