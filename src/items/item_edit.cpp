#include "items/item_edit.h"

#include "platform/strings.h"
#include "platform/text.h"

namespace px {

CItemEdit::CItemEdit(CItem* parent) : CItem(parent, kItemEdit) {}

int CItemEdit::GetMaxChars() const {
  int kind = GetKind();
  if (kind == kItemVoice || kind == kItemFoto || kind == kItemVideo) return 9999;
  return max_chars_;
}

void CItemEdit::SetArea(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  SetFlag(kMultiLine, true);
}

std::u16string CItemEdit::GetTextValue() const {
  if (!IsNumeric()) return text_value_;
  return number_value_ == NONE_VALUE ? std::u16string() : Format(u"%i", number_value_);
}

void CItemEdit::SetTextValue(const std::u16string& text) {
  text_value_ = text;
  if (IsNumeric()) number_value_ = text.empty() ? NONE_VALUE : ParseInt(text);
}

}  // namespace px
