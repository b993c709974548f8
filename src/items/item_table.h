// CItemTable: a question whose children form a grid of rows x columns in
// row-major order. Row 0 is the header row; column 0 holds the row labels.
#ifndef PXVIEW_ITEMS_ITEM_TABLE_H_
#define PXVIEW_ITEMS_ITEM_TABLE_H_

#include <string>

#include "items/item_page.h"

namespace px {

class CItemChoice;

// Horizontal dots per inch of the screen tables are laid out on (0 = unknown).
// The GUI sets it once at start; the core has no screen of its own.
void SetTableScreenDpi(int dpi_x);
int TableScreenDpi();
// The column width a new table starts with: 18 pixels at 96 dots per inch,
// scaled to that screen.
int DefaultColumnWidth();

class CItemTable : public CItemQuestion {
 public:
  explicit CItemTable(SurveyPages* survey);

  int Check() override;
  // The "table" element: the page part, one "tr" per row holding its cells,
  // then "col", "head" and a raised column width ("colwidth"). Loading needs
  // "col" and exactly that many cells per row.
  bool Xml(CXmlElement* element, bool save) override;

  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }
  void SetGrid(int rows, int columns) { rows_ = rows, columns_ = columns; }
  void AddRow() { ++rows_; }

  // The checkbox or option at (row, column); null for other cells and outside the grid.
  CItemChoice* GetCell(int row, int column);
  // The child `offset` positions after the first child named `name` (trimmed);
  // null when offset >= columns or no such position.
  CItem* GetCellOfNamedRow(const std::u16string& name, int offset);

  int GetColumnWidth() const { return column_width_; }
  // Raises the minimum column width; fails (and keeps it) unless `width` is greater.
  bool RaiseColumnWidth(int width);
  // Whether the survey set the width (the view fits unset widths to the headers).
  bool HasGivenColumnWidth() const { return column_width_given_; }
  int GetHeaderRepeat() const { return header_repeat_; }
  void SetHeaderRepeat(int repeat) { header_repeat_ = repeat; }

 protected:
  int OwnChoiceCount() const override { return rows_ - 1; }
  int CorrespondingPosition(int position) const override;
  bool ShowRuleCovers(int kind) const override { return kind >= kItemText && kind <= kItemEdit; }

 private:
  int column_width_;
  bool column_width_given_ = false;
  int columns_ = 0;
  int rows_ = 0;
  int header_repeat_ = 0;
};

}  // namespace px

#endif  // PXVIEW_ITEMS_ITEM_TABLE_H_
