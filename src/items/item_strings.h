// Text clean-up used by the item commands' arguments and page-name lists.
#ifndef PXVIEW_ITEMS_ITEM_STRINGS_H_
#define PXVIEW_ITEMS_ITEM_STRINGS_H_

#include <string>

namespace px {

// `text` with every occurrence of any of `chars` removed.
std::u16string RemoveChars(const std::u16string& text, const std::u16string& chars);

}  // namespace px

#endif  // PXVIEW_ITEMS_ITEM_STRINGS_H_
