#include "survey/page_check.h"

#include "items/item_page.h"
#include "platform/message.h"
#include "presentation/ui_text.h"

namespace px {

bool AcceptPage(CItemPage& page) {
  int code = page.Check();
  if (code == 0) return true;
  ShowMessage(UIText(kCheckMessageTextId + code), UIText(kCheckMessageTextId), MessageIcon::kExclamation);
  return false;
}

}  // namespace px
