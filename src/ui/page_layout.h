// The page layout: turns one page into positioned controls on the main
// view. A header for the page's own text, then the children as a list
// (question) or a grid (table), with random orders, option labels, attached
// fields, repeated table headers and the grey separator lines.
#ifndef PXVIEW_UI_PAGE_LAYOUT_H_
#define PXVIEW_UI_PAGE_LAYOUT_H_

#include "presentation/screen_geometry.h"

class QWidget;

namespace px {

class CButtonHTML;
class CItem;
class CItemPage;
class CItemTable;
class CPXView;

// Lays `page` out on the view and sets the scroll extent; a view laid out
// right to left gets the mirror image. False when the header control could
// not be made; then nothing else is laid out.
bool LayOutPage(CPXView& view, CItemPage* page);

// Makes the control for `item` at the top-left corner of `rect`, registers
// it with the view and marks the item as shown; `rect` receives the area the
// layout must advance over. Null when the item's kind gets no control.
QWidget* CreateItemControl(CPXView& view, CItem* item, Rect* rect, bool group_start, CButtonHTML* buddy);

// Lay the children out from the cursor's top and advance the cursor.
void LayoutQuestion(CPXView& view, CItemPage* page, Rect* cursor);
void LayoutTable(CPXView& view, CItemTable* table, Rect* cursor);

}  // namespace px

#endif  // PXVIEW_UI_PAGE_LAYOUT_H_
