// BuildPages: turns the top-level node rows of the table into the survey's
// page list.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "survey/item_builder.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/message.h"
#include "platform/text.h"
#include "survey/csv_table.h"
#include "survey/survey_column.h"
#include "survey/umfrage.h"

namespace px {
namespace {

enum class Builder { kPage, kQuestion, kTable };

struct PageKind {
  int page;
  int decision;
  Builder builder;
  const char16_t* caption;  // of the message when the node cannot be built
};

constexpr PageKind kPageKinds[] = {
    {0, 1, Builder::kQuestion, u"ERROR: Edit Text"},
    {0, 2, Builder::kQuestion, u"ERROR: Edit Text"},
    {0, 3, Builder::kQuestion, u"ERROR: Edit Zahl"},
    {1, 8, Builder::kQuestion, u"ERROR: geschlossene Frage"},
    {2, 5, Builder::kQuestion, u"ERROR: geschlossene Frage"},
    {3, 1, Builder::kPage, u"ERROR: Textseite"},
    {4, 6, Builder::kTable, u"ERROR: Tabelle"},
    {6, 1, Builder::kQuestion, u"ERROR: Eingabefelder"},
};

const PageKind* FindPageKind(int page, int decision) {
  for (const PageKind& kind : kPageKinds) {
    if (kind.page == page && kind.decision == decision) return &kind;
  }
  return nullptr;
}

// Builds the page-like item of `kind` from `row`; null when the node is incomplete.
std::unique_ptr<CItemPage> BuildPageItem(const PageKind& kind, CUmfrage& survey, int row) {
  switch (kind.builder) {
    case Builder::kPage: {
      auto page = std::make_unique<CItemPage>(&survey);
      return BuildTextPage(*page, survey, row) ? std::move(page) : nullptr;
    }
    case Builder::kQuestion: {
      auto question = std::make_unique<CItemQuestion>(&survey);
      return BuildQuestion(*question, survey, row) ? std::move(question) : nullptr;
    }
    case Builder::kTable: {
      auto table = std::make_unique<CItemTable>(&survey);
      return BuildTable(*table, survey, row) ? std::move(table) : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

bool IsPositionFieldName(const std::u16string& name) {
  for (std::u16string_view prefix : {u"gpsx", u"gpsy", u"gpsq", u"[GPS]"}) {
    if (name.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

bool CUmfrage::BuildPage(int row) {
  int page = GetInt(kColPage, row);
  int decision = GetInt(kColDecision, row);
  const PageKind* kind = FindPageKind(page, decision);
  if (!kind) {
    ShowMessage(Format(u"Unbekannter Pagetyp!\n\n Node: %s\n Page: %i\n DECISION: %i",
                       GetText(kColNodeId, row), page, decision));
    return false;
  }
  std::unique_ptr<CItemPage> item = BuildPageItem(*kind, *this, row);
  if (!item) {
    ShowMessage(GetText(kColNodeId, row), kind->caption, MessageIcon::kExclamation);
    return false;
  }
  pages_.push_back(std::move(item));
  return true;
}

bool CUmfrage::BuildPages() {
  if (table_->GetRowCount() == 0) return false;
  int node_column = ColumnNumber(kColNodeId);
  if (node_column >= 0) table_->SortRows(node_column);
  parent_index_.Clear();  // row numbers changed

  bool ok = false;
  if (ColumnNumber(kColParentNodeId) >= 0) {
    RowIndex::Rows top = ParentIndex().Find("L0");
    pages_.reserve(top.end - top.begin);
    for (const int* row = top.begin; row != top.end; ++row) {
      ok = BuildPage(*row);
      if (!ok) break;
    }
  }

  std::stable_sort(pages_.begin(), pages_.end(),
                   [](const auto& a, const auto& b) { return DisplayOrderBefore(*a, *b); });
  MergeScreens();
  TakeOutPositionFields();
  NumberPages();
  StartPositionReceiver();
  return ok;
}

// Both passes move every page once, within the list: erasing one page at a
// time would cost the square of the page count.
void CUmfrage::MergeScreens() {
  size_t kept = 0;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (kept > 0 && pages_[i]->ContinuesPreviousScreen()) {
      AbsorbPreviousPage(*pages_[i], *pages_[kept - 1]);
      pages_[kept - 1] = std::move(pages_[i]);
    } else if (kept++ != i) {
      pages_[kept - 1] = std::move(pages_[i]);
    }
  }
  pages_.resize(kept);
}

void CUmfrage::TakeOutPositionFields() {
  size_t kept = 0;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (IsPositionFieldName(pages_[i]->GetName())) {
      pages_[i]->SetHidden(true);
      pages_[i]->SetNoBack(true);
      position_fields_.push_back(std::move(pages_[i]));
    } else if (kept++ != i) {
      pages_[kept - 1] = std::move(pages_[i]);
    }
  }
  pages_.resize(kept);
}

}  // namespace px
