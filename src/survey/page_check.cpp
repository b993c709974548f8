#include "survey/page_check.h"

#include "items/item_page.h"
#include "platform/message.h"
#include "presentation/ui_text.h"

namespace px {

bool AcceptPage(CItemPage& page, std::u16string* refusal) {
  int code = page.Check();
  if (code == 0) return true;
  const std::u16string text = UIText(kCheckMessageTextId + code);
  ShowMessage(text, UIText(kCheckMessageTextId), MessageIcon::kExclamation);
  if (refusal) *refusal = text;
  return false;
}

}  // namespace px
