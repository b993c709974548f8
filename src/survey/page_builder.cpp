// BuildPages: turns the top-level node rows of the table into the survey's
// page list.
#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "survey/item_builder.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/message.h"
#include "platform/text.h"
#include "survey/csv_table.h"
#include "survey/field_key.h"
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
  // Every page's name is asked: most begin with neither prefix's first letter.
  if (name.empty() || (name[0] != u'g' && name[0] != u'[')) return false;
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
    std::vector<size_t> node_hashes;  // for the release schedule, which a single block skips
    BuildParentIndex(table_->GetBlockCount() >= 2 ? &node_hashes : nullptr);
    RowIndex::Rows top = parent_index_.Find("L0");
    const int count = static_cast<int>(top.end - top.begin);
    pages_.reserve(count);
    // The table's storage goes as the pages are built, so that the file's
    // bytes and the items made of them are not both held in full.
    const std::vector<int> last_reader = LastPageReadingEachBlock(top, node_hashes);
    std::vector<size_t>().swap(node_hashes);
    std::vector<int> blocks(last_reader.size());
    std::iota(blocks.begin(), blocks.end(), 0);
    std::stable_sort(blocks.begin(), blocks.end(), [&](int a, int b) { return last_reader[a] < last_reader[b]; });
    size_t released = 0;
    auto release_read_up_to = [&](int position) {
      for (; released < blocks.size() && last_reader[blocks[released]] <= position; ++released) {
        table_->ReleaseBlock(blocks[released]);
      }
    };
    release_read_up_to(-1);
    for (int i = 0; i < count; ++i) {
      ok = BuildPage(top.begin[i]);
      if (!ok) break;
      release_read_up_to(i);
    }
  }

  SortByDisplayOrder(pages_);
  MergeScreens();
  TakeOutPositionFields();
  NumberPages();
  StartPositionReceiver();
  return ok;
}

std::vector<int> CUmfrage::LastPageReadingEachBlock(RowIndex::Rows top, const std::vector<size_t>& node_hashes) {
  const int count = static_cast<int>(top.end - top.begin);
  const int node_column = ColumnNumber(kColNodeId);
  // Without node ids no page builds, and a single block is read to the
  // last page anyway: nothing is released early then.
  if (node_column < 0 || table_->GetBlockCount() < 2) return std::vector<int>(table_->GetBlockCount(), count);
  // A page's build reads its own row and rows below it, found through the
  // parent index by node id. Every row so reachable counts, which is more
  // than a build reads. Going from the last page back, a row's first visit
  // is by the last page that reaches it, and each row and each group of
  // child rows is visited once, however the ids repeat or loop.
  std::vector<int> last(table_->GetBlockCount(), -1);
  const RowIndex& index = parent_index_;
  std::vector<char> reached(table_->GetRowCount());
  std::vector<char> expanded(table_->GetRowCount());  // by a group's first row
  std::vector<int> pending;
  for (int i = count - 1; i >= 0; --i) {
    if (reached[top.begin[i]]) continue;
    reached[top.begin[i]] = 1;
    pending.push_back(top.begin[i]);
    while (!pending.empty()) {
      const int row = pending.back();
      pending.pop_back();
      int& block_last = last[table_->GetBlockOfRow(row)];
      block_last = std::max(block_last, i);
      if (!index.MayHold(node_hashes[row])) continue;  // most rows have no children
      std::string formed;
      RowIndex::Rows below = index.Find(FieldKey(*table_, row, node_column, &formed));
      if (below.begin == below.end || expanded[*below.begin]) continue;
      expanded[*below.begin] = 1;
      for (const int* child = below.begin; child != below.end; ++child) {
        if (reached[*child]) continue;
        reached[*child] = 1;
        pending.push_back(*child);
      }
    }
  }
  return last;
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
