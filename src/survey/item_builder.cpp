#include "survey/item_builder.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_strings.h"
#include "items/item_table.h"
#include "platform/strings.h"
#include "survey/survey_column.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// Builds `item` with `build` and appends it to `page` when that succeeds.
template <typename Item, typename Build>
bool BuildAndAppend(CItemPage& page, std::unique_ptr<Item> item, Build build) {
  if (!build(*item)) return false;
  page.AppendChild(std::move(item));
  return true;
}

// The text-page stages shared by pages, questions and tables: own data, text
// lines and picture names; `children` receives the node's child rows.
// Finishing is left to the caller.
bool BuildPagePart(CItemPage& page, CUmfrage& survey, int row, std::vector<int>* children) {
  page.ClearChildren();
  if (!BuildCommon(page, survey, row)) return false;
  page.SetContinuesPreviousScreen(survey.GetInt(kColNewLayer, row) == 0);
  *children = survey.GetChildRows(page.GetId());
  page.ReserveChildren(children->size());
  for (int child : *children) {
    char type = survey.GetChar(kColType, child);
    if (type == 'B' && !survey.GetText(kColImageUrl, child).empty()) {
      BuildAndAppend(page, std::make_unique<CItemImageName>(&page),
                     [&](CItemImageName& item) { return BuildImageName(item, survey, child); });
    } else if (type == 'T') {
      BuildAndAppend(page, std::make_unique<CItemText>(&page),
                     [&](CItemText& item) { return BuildCommon(item, survey, child); });
    }
  }
  return true;
}

// The answer children of a question or table, from its child rows: input
// fields, pictures and choices.
void BuildAnswers(CItemQuestion& question, CUmfrage& survey, int row, const std::vector<int>& children) {
  int input_type = survey.GetInt(kColDecision, row);
  for (int child : children) {
    char type = survey.GetChar(kColType, child);
    if (type == 'A' || type == 'I') {
      BuildAndAppend(question, std::make_unique<CItemEdit>(&question),
                     [&](CItemEdit& edit) { return BuildEdit(edit, survey, child, input_type); });
    } else if (type == 'B' && survey.GetChar(kColTableType, child) == '2') {
      std::u16string url = survey.GetText(kColImageUrl, child);
      if (!url.empty()) question.AppendChild(std::make_unique<CItemImage>(&question, url));
    } else if (type == 'C') {
      BuildAndAppend(question, std::make_unique<CItemCheckbox>(&question),
                     [&](CItemCheckbox& box) { return BuildChoice(box, survey, child); });
    } else if (type == 'O') {
      BuildAndAppend(question, std::make_unique<CItemOption>(&question),
                     [&](CItemOption& option) { return BuildChoice(option, survey, child); });
    }
  }
}

// How deep cells may bring further cells. Real tables need one level; rows
// with repeated node ids could otherwise make a cell its own ancestor.
constexpr int kMaxCellNesting = 4;

// Rows or columns of a table grid; far beyond any screen, and small enough
// that counting rows up while cells are built stays inside int.
constexpr long long kMaxGridSide = 1 << 20;
thread_local int cell_nesting = 0;

// A choice's further child rows become cells of its table, in node order.
void BuildFurtherCells(CItemTable& table, CUmfrage& survey, const std::vector<int>& rows) {
  if (cell_nesting >= kMaxCellNesting) return;
  ++cell_nesting;
  int added = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    int row = rows[i];
    char type = survey.GetChar(kColType, row);
    bool built = false;
    if (type == 'A' || type == 'I') {
      int input_type = survey.GetInt(kColImageUrl, row);
      built = BuildAndAppend(table, std::make_unique<CItemEdit>(&table), [&](CItemEdit& edit) {
        return BuildEdit(edit, survey, row, input_type);
      });
    } else if (type == 'C') {
      built = BuildAndAppend(table, std::make_unique<CItemCheckbox>(&table),
                             [&](CItemCheckbox& box) { return BuildChoice(box, survey, row); });
    } else if (type == 'O') {
      built = BuildAndAppend(table, std::make_unique<CItemOption>(&table),
                             [&](CItemOption& option) { return BuildChoice(option, survey, row); });
    }
    if (built) ++added;
  }
  --cell_nesting;
  if (added + 1 == table.GetColumns()) table.AddRow();
}

}  // namespace

bool BuildCommon(CItem& item, CUmfrage& survey, int row) {
  std::u16string id = survey.GetText(kColNodeId, row);
  if (id.empty() || id[0] != u'N') return false;
  item.SetId(id);
  item.SetDisplayOrder(survey.GetDisplayOrder(row));
  item.SetText(survey.GetText(kColSurveyText, row));
  int next = survey.GetInt(kColNextQ, row);
  item.SetNextPageIndex(next == 0 ? -1 : next);
  return true;
}

bool BuildImageName(CItemImageName& item, CUmfrage& survey, int row) {
  if (!BuildCommon(item, survey, row)) return false;
  std::u16string url = survey.GetText(kColImageUrl, row);
  if (url.empty()) return false;
  size_t dot = url.rfind(u'.');
  item.SetText(dot == std::u16string::npos ? std::u16string() : url.substr(0, dot));
  return true;
}

bool BuildTextPage(CItemPage& page, CUmfrage& survey, int row) {
  std::vector<int> children;
  if (!BuildPagePart(page, survey, row, &children)) return false;
  bool finished = FinishChildren(page);
  ReadRandomRows(page, survey.GetText(kColNodeSubId, row));
  return finished;
}

bool BuildQuestion(CItemQuestion& question, CUmfrage& survey, int row) {
  std::vector<int> children;
  if (!BuildPagePart(question, survey, row, &children)) return false;
  ReadRandomRows(question, survey.GetText(kColNodeSubId, row));
  BuildAnswers(question, survey, row, children);
  if (!FinishChildren(question)) return false;
  if (question.GetKind() == kItemTable) return true;  // the table checks its grid
  if (question.GetKind() != kItemQuestion) return false;
  bool complete = false;
  if (ApplyMediaMarkers(question, &complete)) return complete;

  int edits = question.GetKindCount(kItemEdit);
  int choices = question.GetKindCount(kItemOption) + question.GetKindCount(kItemCheckbox);
  int expected = survey.GetInt(kColP, row);
  if (edits > 1) return expected == edits + choices;
  if (survey.GetInt(kColPage, row) == 1 && survey.GetInt(kColDecision, row) == 8) return choices == 2;
  return expected == choices;
}

bool BuildTable(CItemTable& table, CUmfrage& survey, int row) {
  table.ClearChildren();
  // P and W count the data rows and answer columns; the label row and column
  // come on top. A negative count or one at the int limit describes no grid
  // (and a negative one times another would pass the cell count below).
  long long rows = survey.GetInt(kColP, row) + 1LL;
  long long columns = survey.GetInt(kColW, row) + 1LL;
  if (rows < 1 || columns < 1 || rows > kMaxGridSide || columns > kMaxGridSide) return false;
  table.SetGrid(static_cast<int>(rows), static_cast<int>(columns));
  if (!BuildQuestion(table, survey, row)) return false;
  bool has_anchor = false;
  for (int i = 0; i < table.GetChildCount(); ++i) {
    if (table.GetItem(i, true)->GetDisplayOrder() == 4) has_anchor = true;
  }
  return has_anchor &&
         static_cast<long long>(table.GetChildCount()) ==
             static_cast<long long>(table.GetRows()) * table.GetColumns();
}

bool BuildChoice(CItemChoice& choice, CUmfrage& survey, int row) {
  if (!BuildCommon(choice, survey, row)) return false;
  choice.SetMinMax(survey.GetInt(kColMin, row), survey.GetInt(kColMax, row));
  std::vector<int> children = survey.GetChildRows(choice.GetId());
  if (children.empty()) return true;
  int first = children[0];
  if (survey.GetChar(kColType, first) != 'I') return false;
  auto edit = std::make_unique<CItemEdit>(&choice);
  if (!BuildEdit(*edit, survey, first, survey.GetInt(kColImageUrl, first))) return false;
  edit->SetDuty(true);
  choice.SetEdit(std::move(edit));
  CItem* parent = choice.GetParent();
  if (parent && parent->GetKind() == kItemTable) {
    BuildFurtherCells(*static_cast<CItemTable*>(parent), survey, children);
  }
  return true;
}

bool BuildEdit(CItemEdit& edit, CUmfrage& survey, int row, int input_type) {
  bool multi_line = false;
  if (input_type == 0 || input_type == 1 || input_type == 6) {
    char h = survey.GetChar(kColH, row);
    if (h != 'I' && h != 'T') return false;
    edit.SetNumeric(h == 'I');
  } else if (input_type == 3) {
    edit.SetNumeric(true);
  } else if (input_type == 2) {
    multi_line = true;
  } else {
    return false;
  }
  if (!BuildCommon(edit, survey, row)) return false;
  edit.SetDuty(survey.GetInt(kColMin, row) == 1);
  edit.SetMaxChars(survey.GetInt(kColNumberBlank, row));
  if (edit.IsNumeric()) {
    edit.SetMinMax(survey.GetInt(kColInputRows, row), survey.GetInt(kColInputCols, row));
  }
  if (multi_line) {
    int columns = survey.GetInt(kColInputCols, row);
    int rows = survey.GetInt(kColInputRows, row);
    edit.SetArea(columns, rows);
    edit.SetMaxChars(static_cast<int>(std::clamp(static_cast<long long>(rows) * columns, 0LL, 0x7FFFFFFFLL)));
  }
  return true;
}

bool FinishChildren(CItemPage& page) {
  page.SortChildren();
  if (page.GetName().empty()) {
    for (int i = 0; i < page.GetChildCount(); ++i) {
      CItem* child = page.GetItem(i, true);
      if (child->GetKind() != kItemText) continue;
      if (!child->GetText().empty()) page.SetName(child->TakeText());
      page.DeleteChild(i);
      break;
    }
  }
  for (int i = 0; i < page.GetChildCount();) {
    CItem* child = page.GetItem(i, true);
    if (child->GetKind() != kItemImageName) {
      ++i;
      continue;
    }
    if (i + 1 >= page.GetChildCount()) return false;  // a picture name needs a child after it
    page.GetItem(i + 1, true)->SetName(child->TakeText());
    page.DeleteChild(i);
  }
  page.CountKinds();
  return true;
}

void ReadRandomRows(CItemPage& page, const std::u16string& sub_id) {
  if (sub_id.empty()) return;
  if (sub_id == u"x") {
    page.SetRandomRows(true, 0);
    return;
  }
  std::vector<std::u16string> entries;
  AppendPageNames(entries, sub_id);
  int fixed = 0;
  for (const std::u16string& entry : entries) fixed = std::max(fixed, ParseInt(entry.substr(0, 5)));
  page.SetRandomRows(true, fixed);
}

void AbsorbPreviousPage(CItemPage& page, CItemPage& previous) {
  page.InsertChild(0, std::make_unique<CItemText>(&page, page));
  page.CountKinds();
  page.SetText(previous.GetDisplayText());
}

}  // namespace px
