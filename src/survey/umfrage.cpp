/*
 * Reads typed values from a survey's table and keeps the pages built from it. Column numbers are
 * looked up by header name once and cached, and text, integers and display orders are read through
 * them. Rows are found through an index by parent id, built on first use, or by a scan; both see
 * only rows with the survey's company and survey ids, so these must be set first. Cached numbers
 * and index describe one table's content, so ResetColumns must follow a change of it. The rest
 * numbers pages and finds them by index, name, number or history.
 */
#include "survey/umfrage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "items/item_page.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "platform/work_pieces.h"
#include "survey/csv_table.h"
#include "survey/field_key.h"
#include "survey/position_receiver.h"
#include "survey/row_pieces.h"
#include "survey/survey_column.h"
#include "survey/survey_rows.h"

namespace px {
namespace {

constexpr int kNotLookedUp = -2;  // a column number not yet looked up

}  // namespace

CUmfrage::CUmfrage() : table_(std::make_unique<CCsvTable>()), receiver_(std::make_unique<PositionReceiver>()) {
  // The upload-file check at construction arrives with saving interviews.
  std::fill(std::begin(column_numbers_), std::end(column_numbers_), kNotLookedUp);
}

CUmfrage::~CUmfrage() {
  Close();
  StopPositionReceiver();
}

// Leaves the ids, the name, the language and a running position receiver as they are; the
// destructor stops the receiver itself.
void CUmfrage::Close() {
  ResetColumns();
  current_page_ = nullptr;
  pages_.clear();
  position_fields_.clear();
  history_.clear();
  block_order_.clear();
  path_.clear();
}

// Moves the pages into a vector that is never destroyed, so their destructors do not run; Close
// then finds both lists empty.
void CUmfrage::CloseLeavingPagesToExit() {
  // Kept reachable, so that a leak checker sees memory held on purpose.
  static auto* const left = new std::vector<std::unique_ptr<CItemPage>>;
  for (auto* list : {&pages_, &position_fields_}) {
    std::move(list->begin(), list->end(), std::back_inserter(*left));
    list->clear();
  }
  Close();
}

void CUmfrage::ResetColumns() {
  std::fill(std::begin(column_numbers_), std::end(column_numbers_), kNotLookedUp);
  parent_index_.Clear();
}

int CUmfrage::ColumnNumber(int column) {
  if (column < 0 || column >= kSurveyColumnCount) return -1;
  // A missing column is remembered as well, so that once every column was
  // asked for, reading rows writes nothing (the page builder's threads read).
  if (column_numbers_[column] == kNotLookedUp && table_->GetColumnCount() > 0) {
    column_numbers_[column] = table_->FindColumn(SurveyColumnName(column));
  }
  // While the table has no columns the entry stays at -2, which callers see as -1, and a later
  // call looks it up again.
  return std::max(column_numbers_[column], -1);
}

// A missing column gives a null pointer, as an empty string_view has no data.
const char* CUmfrage::GetColumnValue(int column, int row) { return ColumnBytes(column, row).data(); }

std::string_view CUmfrage::ColumnBytes(int column, int row) {
  int number = ColumnNumber(column);
  return number < 0 ? std::string_view() : table_->GetFieldBytes(row, number);
}

std::u16string CUmfrage::GetText(int column, int row) {
  int number = ColumnNumber(column);
  return number < 0 ? std::u16string() : table_->GetFieldText(row, number);
}

int CUmfrage::GetInt(int column, int row) {
  const std::string_view bytes = ColumnBytes(column, row);
  if (bytes.empty()) return 0;
  // A short ASCII number is read from its bytes, with no text formed.
  constexpr size_t kShort = 32;
  // The length check keeps the copy inside units, and widening byte by byte is right only for
  // ASCII; anything else goes through the table's text conversion.
  if (bytes.size() > kShort || !table_->ReadsAsciiAsItself() || !IsAscii(bytes)) {
    return ParseInt(GetText(column, row));
  }
  char16_t units[kShort];
  std::copy(bytes.begin(), bytes.end(), units);
  return ParseInt(std::u16string_view(units, bytes.size()));
}

char CUmfrage::GetChar(int column, int row) {
  const std::string_view field = ColumnBytes(column, row);
  return field.empty() ? 0 : field[0];
}

double CUmfrage::GetDisplayOrder(int row) {
  const std::string_view field = ColumnBytes(kColDisplayOrder, row);
  if (field.empty()) return 0;
  // Most orders are a few digits, which read exactly as an integer.
  if (field.size() <= 9 && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int whole = 0;
    for (char c : field) whole = 10 * whole + (c - '0');
    return whole;
  }
  // For example " +2,5" becomes " +2.5" and is read from the "2" on, since from_chars skips
  // neither blanks nor a plus sign. Text that is no number leaves value at 0.
  std::string text(field);
  std::replace(text.begin(), text.end(), ',', '.');
  size_t start = text.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string::npos) return 0;
  if (text[start] == '+') ++start;
  double value = 0;
  // from_chars reads the number in the C locale whatever the GUI set.
  std::from_chars(text.data() + start, text.data() + text.size(), value, std::chars_format::fixed);
  // from_chars also accepts "inf" and "nan", which would upset comparisons between orders.
  return std::isfinite(value) ? value : 0;
}

SurveyRows CUmfrage::OwnRows() {
  return SurveyRows(*table_, ColumnNumber(kColCompanyId), company_id_, ColumnNumber(kColSurveyId), survey_id_);
}

const RowIndex& CUmfrage::ParentIndex() {
  if (!parent_index_.built()) BuildParentIndex(nullptr);
  return parent_index_;
}

// Cleared first because FillParentIndex expects an empty index. The ids in force now decide which
// rows are filed, so ReadKeys drops the index when it changes them.
void CUmfrage::BuildParentIndex(std::vector<size_t>* node_hashes) {
  parent_index_.Clear();
  OwnRows().FillParentIndex(ColumnNumber(kColParentNodeId), ColumnNumber(kColNodeId), &parent_index_, node_hashes);
}

int CUmfrage::FindRow(int column, const std::u16string& value, int first_row) {
  if (ColumnNumber(column) < 0) return -1;
  if (first_row < 0) first_row = 0;
  if (column == kColParentNodeId) return ParentIndex().Find(TextKey(value), first_row);
  return ScanForRow(column, value, first_row);
}

// Needs no index, so ReadHead can use it before one is worth building. The wanted field is
// compared first, which spares the two id comparisons on rows that differ there.
int CUmfrage::ScanForRow(int column, const std::u16string& value, int first_row) {
  if (ColumnNumber(column) < 0) return -1;
  const std::string key = TextKey(value);
  const SurveyRows own = OwnRows();
  for (int row = first_row; row < table_->GetRowCount(); ++row) {
    if (FieldMatches(*table_, row, ColumnNumber(column), key) && own.HasKeys(row)) return row;
  }
  return -1;
}

// Children come in row order and end before the first one whose type starts with "X": of rows 4, 5
// and 6 with the "X" on 5, only 4 is returned.
std::vector<int> CUmfrage::GetChildRows(const std::u16string& parent_id) {
  std::vector<int> rows;
  if (ColumnNumber(kColParentNodeId) < 0) return rows;
  RowIndex::Rows children = ParentIndex().Find(TextKey(parent_id));
  rows.reserve(children.end - children.begin);
  for (const int* row = children.begin; row != children.end; ++row) {
    if (GetChar(kColType, *row) == 'X') break;
    rows.push_back(*row);
  }
  return rows;
}

CItemPage* CUmfrage::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[index].get() : nullptr;
}

void CUmfrage::NumberPages() {
  // Each page's memory lies apart, so a large survey's pages are numbered
  // in pieces on several cores. Naming a page allocates, which is left to
  // this thread: memory taken on another stays in that thread's arena.
  std::vector<char> unnamed(pages_.size());
  ForEachPiece(pages_.size(), RowsPerPiece(), [this, &unnamed](int, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      if (pages_[i]->GetName().empty()) {
        unnamed[i] = 1;
      } else {
        pages_[i]->SetNumber(static_cast<int>(i) + 1);
      }
    }
  });
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (unnamed[i]) pages_[i]->SetNumber(static_cast<int>(i) + 1);
  }
}

CItemPage* CUmfrage::GetPositionField(int index) const {
  return index >= 0 && index < GetPositionFieldCount() ? position_fields_[index].get() : nullptr;
}

// Scans in page order, so of several pages with the same name the first is returned.
CItemPage* CUmfrage::FindPageByName(const std::u16string& name) const {
  for (const auto& page : pages_) {
    if (page->GetName() == name) return page.get();
  }
  return nullptr;
}

CItemPage* CUmfrage::GetPagePerValuename(const std::u16string& name) {
  CItemPage* page = FindPageByName(name);
  if (!page) ShowMessage(name, u"GetPagePerValuename", MessageIcon::kExclamation);
  return page;
}

// Searches in history order; an index that no longer fits the page list yields null from GetPage
// and is skipped.
CItemPage* CUmfrage::FindVisitedPage(const std::u16string& name) const {
  for (int index : history_) {
    CItemPage* page = GetPage(index);
    if (page && page->GetName() == name) return page;
  }
  return nullptr;
}

// NumberPages gives the page at index i the number i + 1, so number 3 is looked up at index 2; a
// page there carrying another number counts as not found.
CItemPage* CUmfrage::GetPageByNumber(int n) const {
  CItemPage* page = GetPage(n - 1);
  return page && page->GetNumber() == n ? page : nullptr;
}

CItemPage* CUmfrage::GetHistoryPage(int i) const {
  return i >= 0 && i < GetHistoryCount() ? GetPage(history_[i]) : nullptr;
}

}  // namespace px
