#include "items/item.h"

#include <cmath>

#include "items/item_page.h"
#include "items/item_pool.h"
#include "platform/strings.h"
#include "platform/message.h"
#include "items/survey_pages.h"

namespace px {

bool IsPageKind(int kind) { return kind >= kItemPage && kind <= kItemTable; }
bool IsChoiceKind(int kind) { return kind == kItemCheckbox || kind == kItemOption; }
bool IsEditKind(int kind) {
  return kind == kItemEdit || kind == kItemVoice || kind == kItemTimer || kind == kItemFoto ||
         kind == kItemVideo;
}
bool IsAnswerKind(int kind) { return IsChoiceKind(kind) || IsEditKind(kind); }
int DefaultFontSize(int kind) { return IsPageKind(kind) ? 18 : 14; }
bool SavedByDefault(int kind) { return kind != kItemText; }

bool DisplayOrderBefore(const CItem& a, const CItem& b) {
  auto key = [](double order) { return std::isnan(order) ? 0.0 : order; };
  return key(a.GetDisplayOrder()) < key(b.GetDisplayOrder());
}

CItem::CItem(CItem* parent, int kind)
    : parent_(parent),
      font_size_(static_cast<int16_t>(DefaultFontSize(kind))),
      kind_(static_cast<uint8_t>(kind)),
      flags_(kShown | (SavedByDefault(kind) ? kSaved : 0)) {}

CItem::~CItem() = default;

void* CItem::operator new(size_t bytes) { return ItemPool::Items().Allocate(bytes); }

void CItem::operator delete(void* item, size_t bytes) { ItemPool::Items().Free(item, bytes); }

const CItem::Rare& CItem::rare() const {
  static const Rare kNone;
  return rare_ ? *rare_ : kNone;
}

const CItem::LogicPart& CItem::logic_part() const {
  static const LogicPart kNone;
  return rare_ && rare_->logic ? *rare_->logic : kNone;
}

void CItem::SetName(std::u16string name) {
  if (!rare_) {
    if (name.empty()) return;
    rare_ = std::make_unique<Rare>();
  }
  rare_->name = std::move(name);
}

CItem::LogicPart& CItem::MutableLogicPart() {
  if (!rare_) rare_ = std::make_unique<Rare>();
  if (!rare_->logic) rare_->logic = std::make_unique<LogicPart>();
  return *rare_->logic;
}

void CItem::SetLogicPart(std::u16string LogicPart::*field, const std::u16string& value) {
  if ((!rare_ || !rare_->logic) && value.empty()) return;
  MutableLogicPart().*field = value;
}

void CItem::SetFontSize(int size) {
  if (size > kFontSizeApart && size <= INT16_MAX) {
    font_size_ = static_cast<int16_t>(size);
    return;
  }
  font_size_ = kFontSizeApart;
  MutableLogicPart().font_size = size;
}

void CItem::SetText(std::u16string text) {
  // Most texts come trimmed: those are taken over, not copied.
  if (!text.empty() && (IsWhiteSpace(text.front()) || IsWhiteSpace(text.back()))) text = Trim(text);
  text_ = std::move(text);
}

bool CItem::ChangeKind(int kind) {
  bool allowed = (kind_ == kItemPage && kind == kItemQuestion) ||
                 (kind_ == kItemQuestion && kind == kItemTable) ||
                 (kind_ == kItemEdit && (kind == kItemVoice || kind == kItemFoto ||
                                         kind == kItemVideo || kind == kItemTimer));
  if (!allowed) return false;
  kind_ = static_cast<uint8_t>(kind);
  if (kind == kItemTimer) SetHidden(false);  // the stopwatch button must be visible
  return true;
}

CItemPage* CItem::GetPageAncestor() {
  for (CItem* item = this; item; item = item->parent_) {
    if (IsPageKind(item->kind_)) return static_cast<CItemPage*>(item);
  }
  return nullptr;
}

int CItem::ResolveNextIndex(SurveyPages* survey) {
  if (next_page_index_ == -1 && !GetNextPageName().empty() && survey) {
    if (CItemPage* page = survey->GetPagePerValuename(GetNextPageName())) {
      next_page_index_ = IsPageKind(kind_) ? page->GetNumber() : page->GetNumber() - 1;
    }
  }
  return next_page_index_;
}

int CItem::GetNextIndex() {
  CItemPage* page = GetPageAncestor();
  return ResolveNextIndex(page ? page->GetSurvey() : nullptr);
}

bool CItem::GetHide(SurveyPages* survey) const {
  if (!survey || GetCondition().empty()) return IsHidden();
  int result = 0;
  if (!survey->RunScript(GetCondition(), &result)) {
    ShowMessage(u"ERROR: CItem::GetHide");
    return IsHidden();
  }
  return result != 1;
}

CItemText::CItemText(CItem* parent) : CItem(parent, kItemText) {}

CItemText::CItemText(CItemPage* page, const CItem& source) : CItem(page, kItemText) {
  SetDisplayOrder(0.1);
  SetText(source.GetText());
  SetNextPageIndex(source.GetStoredNextIndex());
  SetFontSize(source.GetFontSize());
  SetId(source.GetId() + u"_cpy");
  SetHidden(source.IsHidden());
  SetSaved(source.IsSaved());
}

CItemImage::CItemImage(CItem* parent, const std::u16string& path) : CItem(parent, kItemImage) {
  SetText(path);
}

CItemImageName::CItemImageName(CItem* parent) : CItem(parent, kItemImageName) {}

}  // namespace px
