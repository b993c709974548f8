/*
 * Builds the widgets for one page as children of the view's canvas and gives them pixel positions.
 * LayOutPage makes the header, then passes a cursor rectangle to the list or the grid layout; both
 * make their controls through CreateItemControl, which picks a maker by item kind. A maker gets a
 * rectangle to work in and writes back the area it covered, from which the caller works out where
 * the next control goes. The cursor's top is the next free line and its right edge ends up as the
 * canvas width. Controls are also registered with the view, and mirroring walks those entries once
 * everything is in place.
 */
#include "ui/page_layout.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/stopwatch.h"
#include "items/item_table.h"
#include "presentation/picture_path.h"
#include "presentation/page_row_order.h"
#include "presentation/row_order.h"
#include "presentation/ui_text.h"
#include "survey/umfrage.h"
#include "ui/button_html.h"
#include "ui/device_screen.h"
#include "ui/edit_my.h"
#include "ui/image_wnd.h"
#include "ui/program_font.h"
#include "ui/qt_rect.h"
#include "ui/static_html.h"
#include "presentation/capture_captions.h"
#include "presentation/control_metrics.h"
#include "presentation/markup.h"
#include "presentation/text_direction.h"
#include "ui/view.h"
#include "ui/view_document.h"

namespace px {
namespace {

// Ids are this base plus the number of entries the view holds at that moment: 1000 with none, 1003
// with three. Media buttons take theirs from the item's kind instead.
constexpr int kFirstItemControlId = 1000;
// A y position on the canvas, used as it is, while kTextBottom is added to the item's own top.
constexpr int kHeaderBottom = 5000;  // room for the longest page text
constexpr int kTextBottom = 1000;

const ScreenScale& Scale() { return DeviceScreen().scale; }

// Null when the view has no document; callers pass that on to GetHide unchecked.
CUmfrage* SurveyOf(CPXView& view) { return view.document() ? view.document()->GetSurvey() : nullptr; }

Rect Moved(const Rect& r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Registers, marks and places a control whose content measured `measured`
// (left and top 0) at the rectangle's corner with the given size.
QWidget* Place(CPXView& view, QWidget* control, CItem* item, Rect* rect, const Rect& measured, int width,
               int height) {
  view.AddControl(control, item);
  item->SetShown(true);
  // The widget's size and the reported area may differ: a static text is as wide as the rectangle
  // it was given, yet the caller gets back the measured width.
  control->setGeometry(rect->left, rect->top, width, height);
  *rect = Moved(measured, rect->left, rect->top);
  return control;
}

QWidget* CreateStatic(CPXView& view, CItem* item, Rect* rect, CButtonHTML* buddy, int bottom,
                      const std::u16string& caption) {
  auto* label = new CStaticHTML(view.canvas(), buddy, kFirstItemControlId + static_cast<int>(view.entries().size()));
  // In Qt an explicitly hidden child stays hidden when its parent is shown, so each control made
  // here needs its own show.
  label->hide();
  // Width, font and text are set before measuring. The height up to `bottom` is only room to
  // measure in; Place then sets the measured height.
  label->setGeometry(rect->left, rect->top, rect->width(), bottom - rect->top);
  label->SetFontSize(item->GetFontSize());
  label->SetWindowText(caption);
  const Rect measured = label->CalcWindowRect();
  return Place(view, label, item, rect, measured, rect->width(), measured.height());
}

QWidget* CreateChoice(CPXView& view, CItem* item, Rect* rect, bool group_start, CButtonHTML* buddy) {
  const bool option = item->GetKind() == kItemOption;
  auto* button = new CButtonHTML(view.canvas(), option ? ButtonKind::kRadio : ButtonKind::kCheckBox,
                                 kFirstItemControlId + static_cast<int>(view.entries().size()), buddy);
  button->hide();
  if (option) button->SetGroupStart(group_start);
  // The cast holds because only options and checkboxes are sent here.
  if (!option && static_cast<CItemCheckbox*>(item)->GetRemoveSelection()) view.set_has_exclusive_checkbox(true);
  button->SetWindowText(item->GetText());
  const Rect measured = button->CalcWindowRect();
  // Unlike a text, a box is only as wide as it measures, so that its label can start right beside
  // it.
  return Place(view, button, item, rect, measured, measured.width(), measured.height());
}

QWidget* CreateEdit(CPXView& view, CItem* item, Rect* rect) {
  auto* edit_item = static_cast<CItemEdit*>(item);
  auto* edit = new CEditMY(view.canvas(), kFirstItemControlId + static_cast<int>(view.entries().size()),
                           edit_item->IsNumeric(), edit_item->IsMultiLine());
  edit->hide();
  // Typed text as large as the option labels, so a thumb can hit the field.
  edit->SetFontHeight(FontPixelHeight(LabelFontSize(item->GetFontSize(), Scale()), Scale()));
  edit->SetMaxLength(edit_item->GetMaxChars());
  CItem* parent = item->GetParent();
  // A field that belongs to a choice starts disabled; one standing directly on a question or in a
  // table cell does not.
  if (parent != nullptr && IsChoiceKind(parent->GetKind())) edit->setEnabled(false);
  edit->SetWindowText(edit_item->GetTextValue());
  // A numeric field is measured with 0 lines, whatever line count its item holds.
  const int lines = edit_item->IsNumeric() ? 0 : edit_item->GetLines();
  const Rect measured = edit->CalcWindowRect(lines);
  return Place(view, edit, item, rect, measured, rect->width(), measured.height());
}

QWidget* CreateMediaButton(CPXView& view, CItem* item, Rect* rect) {
  auto* button = new CButtonHTML(view.canvas(), ButtonKind::kPush, CaptureControlId(item->GetKind()));
  button->hide();
  // The shown page is dereferenced, so the view must have it set before the layout runs.
  button->SetWindowText(LaidOutCaption(*item, *view.shown_page()));
  // Laying the page out again leaves the stopwatch alone once the page holds a result.
  if (item->GetKind() == kItemTimer && !StopwatchResult(*view.shown_page())) view.ResetStopwatch();
  const Rect measured = button->CalcWindowRect();
  // The layout advances over the button as placed: over its caption alone,
  // the next control would cover the lower part of a thumb-high button.
  const Rect size = MediaButtonSize(measured.width(), measured.height(), Scale());
  return Place(view, button, item, rect, size, size.width(), size.height());
}

QWidget* CreateImage(CPXView& view, CItem* item, Rect* rect) {
  auto* image = new CImageWnd(view.canvas(), item->GetText(),
                              kFirstItemControlId + static_cast<int>(view.entries().size()));
  image->hide();
  view.AddControl(image, item);
  item->SetShown(true);
  const std::u16string survey_path = view.document() ? view.document()->GetPathName() : u"";
  const CImageWnd::PictureSize size = image->LoadPicture(PicturePath(survey_path, item->GetText()));
  // A failed load gives 0 by 0 and the layout goes on, as the control is already registered. Only
  // the bottom edge goes back to the caller; the right one stays as given, so a picture never
  // widens the page.
  const Rect shown = PictureRect(*rect, size.width, size.height);
  image->setGeometry(ToQRect(shown));
  *rect = Rect{rect->left, rect->top, rect->right, shown.bottom};
  return image;
}

// A choice's label: a text item under the choice, not saved, a little larger.
// Box and label make the row a tap selects; a small font still gives a row
// a thumb high, the label reaching down to its end.
QWidget* CreateLabel(CPXView& view, CItem* choice, CButtonHTML* button, Rect* rect) {
  auto label_item = std::make_unique<CItemText>(choice);
  label_item->SetSaved(false);
  label_item->SetText(choice->GetText());
  label_item->SetFontSize(LabelFontSize(choice->GetFontSize(), Scale()));
  // The view takes the item over before the control is made, and the plain pointer it returns is
  // what gets registered with that control.
  CItemText* label = view.KeepLabelItem(std::move(label_item));
  QWidget* control = CreateItemControl(view, label, rect, false, button);
  if (control == nullptr) return nullptr;
  rect->bottom = rect->top + ThumbSized(rect->height(), Scale().dpi_y);
  // Control and rectangle must end at the same height, since the caller starts the next row from
  // the rectangle's bottom.
  control->resize(control->width(), rect->height());
  return control;
}

// Relies on the order of the kind constants: a new one between text and video passes this test,
// and without a case in CreateItemControl it is then skipped.
bool IsShownKind(int kind) { return kind >= kItemText && kind <= kItemVideo && kind != kItemImageName; }

// A right-to-left page is the left-to-right one in a mirror: every control
// moves across the page, whose scroll area keeps it against the right edge.
void MirrorControls(CPXView& view) {
  const int width = view.canvas()->width();
  for (const CPXView::Entry& e : view.entries()) {
    // FromQRect puts the right edge just outside: a control at x 10 and 50 wide spans 10 to 60,
    // where QRect's own right() would say 59.
    e.control->setGeometry(ToQRect(MirroredRect(FromQRect(e.control->geometry()), width)));
  }
}

}  // namespace

QWidget* CreateItemControl(CPXView& view, CItem* item, Rect* rect, bool group_start, CButtonHTML* buddy) {
  switch (item->GetKind()) {
    case kItemPage:
    case kItemQuestion:
    case kItemTable:
      return CreateStatic(view, item, rect, buddy, kHeaderBottom, static_cast<CItemPage*>(item)->GetDisplayText());
    case kItemText:
      return CreateStatic(view, item, rect, buddy, rect->top + kTextBottom, item->GetText());
    case kItemCheckbox:
    case kItemOption:
      return CreateChoice(view, item, rect, group_start, buddy);
    case kItemEdit:
      return CreateEdit(view, item, rect);
    case kItemVoice:
    case kItemTimer:
    case kItemFoto:
    case kItemVideo:
      return CreateMediaButton(view, item, rect);
    case kItemImage:
      return CreateImage(view, item, rect);
    default:
      // Callers take null as "skip this item" and leave their cursor where it was; for the page
      // header it ends the layout.
      return nullptr;
  }
}

bool LayOutPage(CPXView& view, CItemPage* page) {
  const ScreenScale& scale = Scale();
  // Keeps the scroll bar's width free whether or not the page turns out long enough to scroll.
  const int width = DeviceScreen().width - view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int height = view.viewport()->height();
  view.canvas()->resize(width, height);
  const int margin = scale.s(5);
  // With a width of 300 and a margin of 5 the right edge is 300 + 2 - 5 = 297, so the header is
  // 292 wide.
  Rect header{margin, margin, width + margin / 2 - margin, height - margin};
  view.separators().Clear();
  if (CreateItemControl(view, page, &header, false, nullptr) == nullptr) return false;
  // Starts again from the full page width, not from the header's measured right edge.
  Rect cursor{margin, header.bottom + scale.s(10), width + margin / 2 - margin, height - margin};
  if (page->GetKind() == kItemQuestion) LayoutQuestion(view, page, &cursor);
  if (page->GetKind() == kItemTable) LayoutTable(view, static_cast<CItemTable*>(page), &cursor);
  view.separators().EndPage();
  // Only now is the extent known. In a view 400 high, a cursor that ended at 900 gives a canvas
  // 900 high, and one that ended at 250 gives 400.
  view.canvas()->resize(cursor.right, std::max(cursor.top, height));
  // Must come last: it needs every control placed and the canvas at its final width.
  if (view.layoutDirection() == Qt::RightToLeft) MirrorControls(view);
  return true;
}

void LayoutQuestion(CPXView& view, CItemPage* page, Rect* cursor) {
  const ScreenScale& scale = Scale();
  const int n = page->GetChildCount();
  std::vector<int> order;
  if (page->GetRandomRows()) {
    // The draw is passed as a callable, so a new order is made only if PageRowOrder calls it.
    order = PageRowOrder(*page, [&] { return RandomQuestionOrder(n, page->GetFixedCount()); });
  } else {
    for (int i = 0; i < n; ++i) order.push_back(i);
  }
  view.set_has_attached_edit(false);
  CUmfrage* survey = SurveyOf(view);
  for (int position : order) {
    CItem* child = page->GetItem(position);
    if (child == nullptr || child->GetHide(survey) || !IsShownKind(child->GetKind())) continue;
    if (!IsChoiceKind(child->GetKind())) {
      // Works on a copy, so a child without a control leaves the cursor untouched.
      Rect r = *cursor;
      if (CreateItemControl(view, child, &r, false, nullptr) == nullptr) continue;
      view.separators().AddUnderItem(r.bottom);
      cursor->top = r.bottom + scale.s(5);
      // The right edge only grows here. Later children copy the cursor, so one wide item also
      // widens the room offered to those below it.
      cursor->right = std::max(cursor->right, r.right);
      continue;
    }
    Rect button_rect = *cursor;
    // The cast holds because choice kinds come back from CreateChoice, which makes a CButtonHTML.
    auto* button = static_cast<CButtonHTML*>(CreateItemControl(view, child, &button_rect, false, nullptr));
    if (button == nullptr) continue;
    // The label shares the button's top. With a button from 5 to 25 and a scaled gap of 5 it
    // starts at 30. The cursor moves down by the label, not by the button.
    Rect label{button_rect.right + scale.s(5), button_rect.top, cursor->right, button_rect.bottom};
    if (CreateLabel(view, child, button, &label) != nullptr) {
      view.separators().Add(label.bottom);
      cursor->top = label.bottom + scale.s(5);
      cursor->right = std::max(cursor->right, label.right);
    }
    CItemEdit* attached = static_cast<CItemChoice*>(child)->GetEdit();
    if (attached == nullptr) continue;
    view.set_has_attached_edit(true);
    // The cursor has already passed the label, so the field goes below it, indented by twice the
    // gap from the button.
    Rect edit{button_rect.right + 2 * scale.s(5), cursor->top, cursor->right, cursor->bottom};
    if (CreateItemControl(view, attached, &edit, false, nullptr) != nullptr) {
      // The line drawn under the label moves below the field, which keeps the choice and its field
      // together as one entry.
      view.separators().MoveLast(edit.bottom);
      cursor->top = edit.bottom + scale.s(5);
      cursor->right = std::max(cursor->right, edit.right);
    }
  }
}

namespace {

bool GetsTableControl(int kind) {
  return kind == kItemText || kind == kItemCheckbox || kind == kItemOption || kind == kItemEdit;
}

// The last row stays last when it starts with a checkbox that has a field.
bool LastRowKeepsPlace(CItemTable* table) {
  // Index of the last row's first cell: with 4 rows of 3 columns, 3 * 3 = 9. LayoutTable has ruled
  // out empty tables by then.
  CItem* first = table->GetItem((table->GetRows() - 1) * table->GetColumns(), true);
  return first != nullptr && first->GetKind() == kItemCheckbox && static_cast<CItemChoice*>(first)->GetEdit() != nullptr;
}

// The widest word of a table's text cells `first`, `first + step`, ... short
// of `end`, in the font each is drawn in.
int LongestWord(CItemTable* table, int first, int step, int end) {
  int longest = 0;
  for (int index = first; index < end; index += step) {
    CItem* cell = table->GetItem(index, true);
    // Cells that are missing or not text count for nothing, so the result is 0 when there is no
    // text at all.
    if (cell == nullptr || cell->GetKind() != kItemText) continue;
    const QFontMetrics metrics(ProgramFont(FontPixelHeight(cell->GetFontSize(), Scale())));
    longest = std::max(longest, WidestWord(metrics, DrawableText(MarkupToPlain(cell->GetText()))));
  }
  return longest;
}

// Lays out one row of the table at the cursor's top and advances the cursor;
// the first column is `first_width` wide, the others `column_width`.
void LayOutTableRow(CPXView& view, CItemTable* table, int row, int first_width, int column_width, Rect* cursor) {
  const ScreenScale& scale = Scale();
  const int columns = table->GetColumns();
  CUmfrage* survey = SurveyOf(view);
  int x = 0;
  // True until the row's first option is made, so every table row starts a radio group of its own.
  bool group_start = true;
  CButtonHTML* row_buddy = nullptr;
  int row_height = 0;
  bool any = false;
  bool tapped = false;  // the row holds a box or a field after its leading checkbox
  // The row's answer boxes and the cells they take a tap across.
  std::vector<std::pair<QWidget*, Rect>> cell_boxes;
  for (int column = 0; column < columns; ++column) {
    const int width = column == 0 ? first_width : column_width;
    CItem* cell = table->GetItem(row * columns + column);
    // A hidden cell ends the row: the cells after it are not made, and its width is not added to
    // x.
    if (cell != nullptr && cell->GetHide(survey)) break;
    Rect r{cursor->left + x, cursor->top, cursor->left + x + width, cursor->bottom};
    // Kept because CreateItemControl shrinks r to the control, while a box is later stretched over
    // its whole cell.
    const Rect cell_rect = r;
    // Advances before the checks below, so an empty cell still takes up its column.
    x += width;
    if (cell == nullptr || !GetsTableControl(cell->GetKind())) continue;
    QWidget* control = CreateItemControl(view, cell, &r, group_start, row_buddy);
    if (control == nullptr) continue;
    any = true;
    row_height = std::max(row_height, control->height());
    if (cell->GetKind() == kItemOption) group_start = false;
    // A leading checkbox's row is its box and label, which are a thumb high.
    const bool leads_row = column == 0 && cell->GetKind() == kItemCheckbox;
    tapped = tapped || (cell->GetKind() != kItemText && !leads_row);
    if (IsChoiceKind(cell->GetKind()) && !leads_row) cell_boxes.emplace_back(control, cell_rect);
    if (!leads_row) continue;
    row_buddy = static_cast<CButtonHTML*>(control);
    Rect label{r.right + scale.s(5), r.top, cursor->right, r.bottom};
    if (CreateLabel(view, cell, row_buddy, &label) != nullptr) {
      // The cells that follow read the cursor's top again, so they are placed below this label and
      // below the field, if there is one.
      cursor->top = label.bottom + scale.s(5);
      cursor->right = std::max(cursor->right, label.right);
    }
    if (CItemEdit* attached = static_cast<CItemChoice*>(cell)->GetEdit()) {
      view.set_has_attached_edit(true);
      Rect edit{r.right + 2 * scale.s(5), cursor->top, cursor->right, cursor->bottom};
      if (CreateItemControl(view, attached, &edit, false, nullptr) != nullptr) {
        cursor->top = edit.bottom + scale.s(5);
        cursor->right = std::max(cursor->right, edit.right);
      }
    }
  }
  // A row the interviewer answers in is a thumb high, and each of its boxes
  // takes a tap anywhere in its cell.
  if (tapped) row_height = ThumbSized(row_height, scale.dpi_y);
  // Waits until all cells are made, because the tallest control sets the row height and every box
  // ends at that same bottom.
  for (const auto& [box, cell] : cell_boxes) {
    box->setGeometry(cell.left, cell.top, cell.width(), cursor->top + row_height - cell.top);
  }
  // A row without any control takes no height and gets no separator.
  if (any) {
    cursor->top += row_height;
    view.separators().Add(cursor->top);
    cursor->top += scale.s(5);
  }
  // With no hidden cell, x adds up to the table width that LayoutTable divided, so the right edge
  // returns to the table's own and a wide label does not affect the next row.
  cursor->right = cursor->left + x;
}

}  // namespace

void LayoutTable(CPXView& view, CItemTable* table, Rect* cursor) {
  const int columns = table->GetColumns();
  const int rows = table->GetRows();
  if (columns <= 0 || rows <= 0) return;
  // Header words over the answer columns; row labels of the first column.
  const int header_word = LongestWord(table, 1, 1, columns);
  // Steps down the first column from the second row: indexes 3, 6 and 9 with 3 columns and 4 rows.
  // The header scan covers 1 and 2, so the corner cell 0 is in neither.
  const int label_word = LongestWord(table, columns, columns, table->GetChildCount());
  const int column_width = TableColumnWidth(table->GetColumnWidth(), table->HasGivenColumnWidth(), header_word,
                                            label_word, columns, cursor->width(), Scale());
  // The first column gets what the others leave: 300 wide with 4 columns of 60 gives 300 - 180 =
  // 120.
  const int first_width = cursor->width() - (columns - 1) * column_width;
  std::vector<int> order;
  if (table->GetRandomRows()) {
    order = PageRowOrder(*table, [&] { return RandomTableRowOrder(rows, table->GetFixedCount(), LastRowKeepsPlace(table)); });
  } else {
    for (int r = 0; r < rows; ++r) order.push_back(r);
  }
  // Cleared before the rows, since LayOutTableRow raises it for each attached field it meets.
  view.set_has_attached_edit(false);
  for (int row : RowsWithRepeatedHeader(order, table->GetHeaderRepeat())) {
    LayOutTableRow(view, table, row, first_width, column_width, cursor);
  }
}

}  // namespace px
