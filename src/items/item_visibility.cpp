// Which children of a page are shown: the hide-items and show-items lists
// behind GetItem, and the page operations the item commands call.
#include <algorithm>

#include "items/item_choice.h"
#include "items/item_page.h"
#include "items/item_strings.h"
#include "platform/strings.h"
#include "items/item_table.h"
#include "platform/message.h"
#include "platform/text.h"
#include "items/survey_pages.h"

namespace px {
namespace {

bool StartsWithDigit(const std::u16string& text) {
  return !text.empty() && text[0] >= u'0' && text[0] <= u'9';
}

std::u16string CleanArgument(const std::u16string& argument) {
  return RemoveChars(argument, u" \"'");
}

}  // namespace

CItem* CItemPage::GetItem(int position, bool raw) {
  if (position < 0 || position >= GetChildCount()) return nullptr;
  CItem* child = children_[position].get();
  if (raw) return child;
  if (!logic().hide_items.empty()) return ApplyHideItems(position, child);
  if (!logic().show_items.empty()) return ApplyShowItems(position, child);
  return child;
}

CItem* CItemPage::ApplyHideItems(int position, CItem* child) {
  if (!IsChoiceKind(child->GetKind()) || !survey_) return child;
  int corresponding = CorrespondingPosition(position);
  for (const std::u16string& name : logic().hide_items) {
    CItemPage* listed = survey_->GetPagePerValuename(name);
    if (!listed || corresponding < 0) continue;
    CItem* other = listed->GetItem(corresponding, true);
    CItemChoice* choice = AsChoice(other);
    if (!choice) {
      ShowMessage(u"ERROR: HideItem");
      continue;
    }
    if (choice->IsSelected()) {
      static_cast<CItemChoice*>(child)->SetSelected(false);
      return nullptr;
    }
  }
  return child;
}

CItem* CItemPage::ApplyShowItems(int position, CItem* child) {
  if (!ShowRuleCovers(child->GetKind()) || !survey_) return child;
  bool table = GetKind() == kItemTable;
  int corresponding = CorrespondingPosition(position);
  for (const std::u16string& name : logic().show_items) {
    CItemPage* listed = survey_->GetPagePerValuename(name);
    if (!listed) continue;
    if (corresponding < 0) return child;  // the header row shows with any listed page
    CItemChoice* choice = AsChoice(listed->GetItem(corresponding, true));
    if (!choice) {
      ShowMessage(table ? u"ERROR: ShowItem (TAB)" : u"ERROR: ShowItem");
      continue;
    }
    if (choice->IsSelected()) return child;
    if (CItemChoice* own = AsChoice(child)) own->SetSelected(false);
  }
  return nullptr;
}

bool CItemPage::CheckListedPages(const std::vector<std::u16string>& list, bool hide,
                                 const std::u16string& argument) {
  int own = OwnChoiceCount();
  if (!survey_) return true;
  for (const std::u16string& name : list) {
    // A name no page has would be looked up, and reported, at every layout;
    // refused here (with the lookup's own message) the survey never runs so.
    CItemPage* listed = survey_->GetPagePerValuename(name);
    if (!listed) return false;
    if (listed->GetKind() == kItemQuestion &&
        listed->GetKindCount(kItemOption) + listed->GetKindCount(kItemCheckbox) != own) {
      ShowMessage(argument, hide ? u"SetHideItems Frage ungleich!" : u"SetShowItems Frage ungleich!",
                  MessageIcon::kExclamation);
      return false;
    }
    if (listed->GetKind() == kItemTable &&
        static_cast<CItemTable*>(listed)->GetRows() != (hide ? own + 1 : own)) {
      ShowMessage(argument, hide ? u"SetHideItems Tab ungleich!" : u"SetShowItems Tab ungleich!",
                  MessageIcon::kExclamation);
      return false;
    }
  }
  return true;
}

bool CItemPage::SetHideItems(const std::u16string& names) {
  if (AppendPageNames(MutableLogic().hide_items, names) == 0) return false;
  return CheckListedPages(logic().hide_items, true, names);
}

bool CItemPage::SetShowItems(const std::u16string& names) {
  if (AppendPageNames(MutableLogic().show_items, names) == 0) return false;
  return CheckListedPages(logic().show_items, false, names);
}

CItem* CItemPage::NthAnswer(int n) const {
  int kind = GetKindCount(kItemOption) > 0     ? kItemOption
             : GetKindCount(kItemCheckbox) > 0 ? kItemCheckbox
                                               : kItemEdit;
  return GetNthOfKind(kind, n);
}

bool CItemPage::SetHideItem(const std::u16string& argument) {
  std::u16string clean = CleanArgument(argument);
  CItem* item = StartsWithDigit(clean) ? NthAnswer(ParseInt(clean)) : FindItemByName(clean);
  if (!item) {
    ShowMessage(Format(u"ERROR: SetHideItem %s, '%s'", GetId(), argument));
    return false;
  }
  item->SetHidden(true);
  return true;
}

bool CItemPage::HideRow(const std::u16string& argument) {
  std::u16string clean = CleanArgument(argument);
  if (GetKind() != kItemTable || !StartsWithDigit(clean)) return false;
  long long position = static_cast<long long>(ParseInt(clean)) *
                       static_cast<CItemTable*>(this)->GetColumns();
  if (position < 0 || position >= GetChildCount()) return false;
  children_[position]->SetHidden(true);
  return true;
}

bool CItemPage::NoSaveRow(const std::u16string& argument) {
  std::u16string clean = CleanArgument(argument);
  if (GetKind() != kItemTable || !StartsWithDigit(clean)) return false;
  long long columns = static_cast<CItemTable*>(this)->GetColumns();
  long long first = ParseInt(clean) * columns;
  bool changed = false;
  for (long long p = std::max(first, 0LL); p < first + columns && p < GetChildCount(); ++p) {
    if (children_[p]->GetKind() == kItemText) continue;
    children_[p]->SetSaved(false);
    changed = true;
  }
  return changed;
}

bool CItemPage::HideInputField(int n) {
  CItem* field = GetNthOfKind(kItemEdit, n);
  if (!field) return false;
  field->SetHidden(true);
  return true;
}

bool CItemPage::RemoveSelection(const std::u16string& name) {
  CItem* item = FindItemByName(name);
  if (!item) return false;
  if (item->GetKind() == kItemCheckbox) static_cast<CItemCheckbox*>(item)->SetRemoveSelection(true);
  return true;
}

bool CItemPage::SetItemCondition(const std::u16string& argument, const std::u16string& script) {
  CItem* item = StartsWithDigit(argument) ? NthAnswer(ParseInt(argument)) : FindItemByName(argument);
  if (!item) return false;
  item->SetCondition(script);
  return true;
}

}  // namespace px
