// Answer checks of questions and tables. Result codes: 0 complete, 1 too few
// options, 2 too few checkboxes, 3 too many checkboxes, 4 answer required or
// number out of range, 5 text too long, 7 an item that cannot be checked.
#include <tuple>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_table.h"

namespace px {
namespace {

// A text answer: longer than allowed 5, empty while required 4.
int CheckText(const CItemEdit& edit) {
  std::u16string text = edit.GetTextValue();
  if (static_cast<long long>(text.size()) > edit.GetMaxChars()) return 5;
  if (text.empty() && edit.GetDuty()) return 4;
  return 0;
}

// The check of one input field's answer, 0 when it passes.
int CheckEdit(const CItemEdit& edit) {
  if (!edit.IsNumeric()) return CheckText(edit);
  auto [minimum, maximum] = edit.GetMinMax();
  int value = edit.GetNumberValue();
  // NONE_VALUE is a large negative number, below any ordinary minimum.
  bool out_of_range = value < minimum || value > maximum;
  return out_of_range && edit.GetDuty() ? 4 : 0;
}

struct Limits {
  int checked = 0, checkbox_min = 0, checkbox_max = 0;
  int selected = 0, option_min = 0;

  // A question takes only a positive checkbox maximum as a limit, a table any non-zero one.
  int Verdict(bool any_maximum) const {
    if (checked < checkbox_min) return 2;
    bool limited = any_maximum ? checkbox_max != 0 : checkbox_max > 0;
    if (limited && checkbox_max < checked) return 3;
    if (selected < option_min) return 1;
    return 0;
  }
};

}  // namespace

int CItemQuestion::Check() {
  Limits limits;
  for (int i = 0; i < GetChildCount(); ++i) {
    CItem* child = GetItem(i, true);
    if (!child->IsShown()) continue;
    int kind = child->GetKind();
    if (kind == kItemText || kind == kItemImage) continue;
    if (IsChoiceKind(kind)) {
      auto* choice = static_cast<CItemChoice*>(child);
      if (choice->IsSelected()) {
        if (kind == kItemCheckbox) ++limits.checked; else ++limits.selected;
        if (choice->GetEdit()) {
          if (int code = CheckText(*choice->GetEdit())) return code;
        }
      }
      auto [minimum, maximum] = choice->GetMinMax();
      if (kind == kItemCheckbox) {
        limits.checkbox_min = minimum;
        limits.checkbox_max = maximum;
      } else {
        limits.option_min = minimum;
      }
    } else if (IsEditKind(kind)) {
      if (int code = CheckEdit(*static_cast<CItemEdit*>(child))) return code;
    } else {
      return 7;
    }
  }
  return limits.Verdict(false);
}

int CItemTable::Check() {
  GetItem(0);  // lets hide-items and show-items deselect before anything is counted
  for (int row = 0; row < GetRows(); ++row) {
    Limits limits;
    bool read_limits = true;
    for (int column = 0; column < GetColumns(); ++column) {
      CItem* cell = GetItem(row * GetColumns() + column);
      if (!cell || !cell->IsShown()) continue;
      int kind = cell->GetKind();
      if (kind == kItemText) continue;
      if (kind == kItemCheckbox) {
        auto* box = static_cast<CItemCheckbox*>(cell);
        bool attached = box->GetEdit() != nullptr;
        if (box->IsSelected() != attached) ++limits.checked;
        if (read_limits) {
          std::tie(limits.checkbox_min, limits.checkbox_max) = box->GetMinMax();
          read_limits = attached;
        }
      } else if (kind == kItemOption) {
        auto* option = static_cast<CItemOption*>(cell);
        if (option->IsSelected()) ++limits.selected;
        limits.option_min = option->GetMinMax().first;
      } else if (kind == kItemEdit) {
        if (int code = CheckEdit(*static_cast<CItemEdit*>(cell))) return code;
      } else {
        return 7;
      }
    }
    if (int code = limits.Verdict(true)) return code;
  }
  return 0;
}

}  // namespace px
