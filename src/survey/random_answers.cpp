#include "survey/random_answers.h"

#include <algorithm>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// The kinds a page puts on screen (a picture-name carrier never shows).
bool IsShownKind(int kind) { return kind != kItemImageName && kind >= kItemText && kind < kItemKindCount; }

void MarkShown(CItem* item) {
  item->SetShown(true);
  if (CItemChoice* choice = AsChoice(item)) {
    if (choice->GetEdit()) choice->GetEdit()->SetShown(true);
  }
}

int Draw(std::mt19937& rng, int low, int high) {
  if (high <= low) return low;
  return std::uniform_int_distribution<int>(low, high)(rng);
}

bool Chance(std::mt19937& rng, int percent) { return Draw(rng, 0, 99) < percent; }

void AnswerText(CItemEdit& edit, std::mt19937& rng, bool careful) {
  const int room = std::max(0, std::min(edit.GetMaxChars(), 12));
  int length = Draw(rng, edit.GetDuty() || careful ? std::min(1, room) : 0, room);
  if (!careful && Chance(rng, 10)) length = 0;
  std::u16string text;
  for (int i = 0; i < length; ++i) text += static_cast<char16_t>(u'a' + Draw(rng, 0, 25));
  edit.SetTextValue(text);
}

void AnswerEdit(CItemEdit& edit, std::mt19937& rng, bool careful) {
  if (edit.GetKind() != kItemEdit) {
    // A capture field holds the name of what was captured.
    edit.SetTextValue(careful || Chance(rng, 70) ? u"walk" : u"");
    return;
  }
  if (!edit.IsNumeric()) return AnswerText(edit, rng, careful);
  auto [minimum, maximum] = edit.GetMinMax();
  if (!careful && Chance(rng, 15)) return edit.SetTextValue(u"");
  if (!careful && Chance(rng, 10) && maximum < 2147483647) return edit.SetNumberValue(maximum + 1);
  edit.SetNumberValue(Draw(rng, minimum, std::max(minimum, maximum)));
}

// Selects a random number of `boxes` within their limits; a box that clears
// the others keeps only itself, as the screen does.
void AnswerCheckboxes(const std::vector<CItemChoice*>& boxes, std::mt19937& rng, bool careful) {
  if (boxes.empty()) return;
  auto [minimum, maximum] = boxes.back()->GetMinMax();
  const int n = static_cast<int>(boxes.size());
  int low = careful ? std::clamp(minimum, 0, n) : 0;
  int high = careful && maximum > 0 ? std::clamp(maximum, low, n) : n;
  int count = Draw(rng, low, high);
  std::vector<CItemChoice*> order(boxes);
  std::shuffle(order.begin(), order.end(), rng);
  for (int i = 0; i < count; ++i) order[i]->SetSelected(true);
  for (int i = 0; i < count; ++i) {
    auto* box = static_cast<CItemCheckbox*>(order[i]);
    if (!box->GetRemoveSelection()) continue;
    for (CItemChoice* other : boxes) other->SetSelected(other == box);
    break;
  }
}

void AnswerOptions(const std::vector<CItemChoice*>& options, std::mt19937& rng, bool careful) {
  if (options.empty() || (!careful && Chance(rng, 15))) return;
  options[Draw(rng, 0, static_cast<int>(options.size()) - 1)]->SetSelected(true);
}

// Answers one group of shown items: a question's children or a table row.
void AnswerGroup(const std::vector<CItem*>& items, std::mt19937& rng, bool careful) {
  std::vector<CItemChoice*> boxes, options;
  for (CItem* item : items) {
    if (CItemChoice* choice = AsChoice(item)) {
      choice->SetSelected(false);
      (item->GetKind() == kItemCheckbox ? boxes : options).push_back(choice);
    } else if (IsEditKind(item->GetKind())) {
      AnswerEdit(*static_cast<CItemEdit*>(item), rng, careful);
    }
  }
  AnswerCheckboxes(boxes, rng, careful);
  AnswerOptions(options, rng, careful);
  for (CItemChoice* choice : boxes) {
    if (choice->GetEdit()) AnswerText(*choice->GetEdit(), rng, careful);
  }
  for (CItemChoice* choice : options) {
    if (choice->GetEdit()) AnswerText(*choice->GetEdit(), rng, careful);
  }
}

std::vector<CItem*> ShownChildren(CItemPage& page, int first, int count) {
  std::vector<CItem*> shown;
  for (int i = first; i < first + count; ++i) {
    CItem* item = page.GetItem(i, true);
    if (item && item->IsShown()) shown.push_back(item);
  }
  return shown;
}

}  // namespace

void MarkShownItems(CItemPage& page, CUmfrage& survey) {
  for (int i = 0; i < page.GetChildCount(); ++i) page.GetItem(i, true)->SetShown(false);
  if (page.GetKind() == kItemTable) {
    auto& table = static_cast<CItemTable&>(page);
    for (int row = 0; row < table.GetRows(); ++row) {
      for (int column = 0; column < table.GetColumns(); ++column) {
        CItem* cell = table.GetItem(row * table.GetColumns() + column);
        if (cell && cell->GetHide(&survey)) break;
        if (cell && IsShownKind(cell->GetKind())) MarkShown(cell);
      }
    }
  } else {
    for (int i = 0; i < page.GetChildCount(); ++i) {
      CItem* child = page.GetItem(i);
      if (child && !child->GetHide(&survey) && IsShownKind(child->GetKind())) MarkShown(child);
    }
  }
  page.ClearUnshownAnswers();
}

void GiveRandomAnswers(CItemPage& page, std::mt19937& rng, bool careful) {
  if (page.GetKind() == kItemTable) {
    auto& table = static_cast<CItemTable&>(page);
    for (int row = 0; row < table.GetRows(); ++row) {
      AnswerGroup(ShownChildren(page, row * table.GetColumns(), table.GetColumns()), rng, careful);
    }
  } else {
    AnswerGroup(ShownChildren(page, 0, page.GetChildCount()), rng, careful);
  }
}

}  // namespace px
