#include "items/item_table.h"

#include <atomic>

#include "items/item_choice.h"
#include "platform/strings.h"
#include "platform/screen_scale.h"

namespace px {
namespace {
std::atomic<int> screen_dpi_x{0};
}  // namespace

void SetTableScreenDpi(int dpi_x) { screen_dpi_x = dpi_x; }
int TableScreenDpi() { return screen_dpi_x; }

int DefaultColumnWidth() { return ScreenScale{TableScreenDpi(), TableScreenDpi()}.s(18); }

CItemTable::CItemTable(SurveyPages* survey) : CItemQuestion(survey), column_width_(DefaultColumnWidth()) {
  ChangeKind(kItemTable);
}

CItemChoice* CItemTable::GetCell(int row, int column) {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
  return AsChoice(GetItem(row * columns_ + column, true));
}

CItem* CItemTable::GetCellOfNamedRow(const std::u16string& name, int offset) {
  if (offset >= columns_ || offset < 0) return nullptr;
  std::u16string wanted = Trim(name);
  for (int i = 0; i < GetChildCount(); ++i) {
    if (GetItem(i, true)->GetName() == wanted) return GetItem(i + offset, true);
  }
  return nullptr;
}

bool CItemTable::RaiseColumnWidth(int width) {
  if (width <= column_width_) return false;
  column_width_ = width;
  column_width_given_ = true;
  return true;
}

int CItemTable::CorrespondingPosition(int position) const {
  // A table without columns (only possible from a stored file) has no rows to map.
  return columns_ > 0 ? position / columns_ - 1 : -1;
}

}  // namespace px
