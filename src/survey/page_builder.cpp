// BuildPages: turns the top-level node rows of the table into the survey's
// page list.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "survey/item_builder.h"
#include "items/item_page.h"
#include "items/item_pool.h"
#include "items/item_table.h"
#include "platform/message.h"
#include "platform/text.h"
#include "platform/work_pieces.h"
#include "survey/csv_table.h"
#include "survey/field_key.h"
#include "survey/page_pieces.h"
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

namespace {

// A page builds in about one and a half microseconds; a thread costs about
// half a millisecond before it builds at full speed (its start, its own
// heap, its own code-page tables), so a piece is worth a thread from about a
// thousand pages on.
PieceMinimum pages_per_piece(1024);

}  // namespace

int MinPagesPerPiece() { return static_cast<int>(pages_per_piece.Get()); }

void SetMinPagesPerPiece(int pages) { pages_per_piece.Set(static_cast<size_t>(std::max(pages, 0))); }

// Apart in memory from the next piece, which another thread fills at the same time.
struct alignas(64) CUmfrage::PagePiece {
  int begin = 0;  // positions in the top-level rows
  int end = 0;
  std::vector<std::unique_ptr<CItemPage>> pages;
  std::vector<int> last_reader;  // of each block, as LastPageReadingEachBlock gives it
  // The first page that failed (`end` when none) and its message, or what it threw.
  int failed_at = 0;
  std::u16string message;
  std::u16string caption;
  MessageIcon icon = MessageIcon::kNone;
  std::exception_ptr exception;
  // Shared by all pieces: the first page known to fail, and for each block
  // the number of pieces that may still read it.
  std::atomic<int>* first_failure = nullptr;
  std::atomic<int>* readers = nullptr;
};

bool CUmfrage::BuildPage(int row, PagePiece& piece) {
  int page = GetInt(kColPage, row);
  int decision = GetInt(kColDecision, row);
  const PageKind* kind = FindPageKind(page, decision);
  if (!kind) {
    piece.message = Format(u"Unbekannter Pagetyp!\n\n Node: %s\n Page: %i\n DECISION: %i", GetText(kColNodeId, row),
                           page, decision);
    piece.caption = kProgramName;
    piece.icon = MessageIcon::kNone;
    return false;
  }
  std::unique_ptr<CItemPage> item = BuildPageItem(*kind, *this, row);
  if (!item) {
    piece.message = GetText(kColNodeId, row);
    piece.caption = kind->caption;
    piece.icon = MessageIcon::kExclamation;
    return false;
  }
  piece.pages.push_back(std::move(item));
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
    ok = BuildTopPages(parent_index_.Find("L0"), std::move(node_hashes));
  }

  SortByDisplayOrder(pages_);
  MergeScreens();
  TakeOutPositionFields();
  NumberPages();
  StartPositionReceiver();
  return ok;
}

bool CUmfrage::BuildTopPages(RowIndex::Rows top, std::vector<size_t> node_hashes) {
  const int count = static_cast<int>(top.end - top.begin);
  // Every column number looked up now: the pieces then only read the survey.
  for (int column = 0; column < kSurveyColumnCount; ++column) ColumnNumber(column);
  const int piece_count = PieceCount(static_cast<size_t>(count), static_cast<size_t>(MinPagesPerPiece()));
  std::vector<PagePiece> pieces(piece_count);
  for (int p = 0; p < piece_count; ++p) {
    pieces[p].begin = static_cast<int>(static_cast<int64_t>(count) * p / piece_count);
    pieces[p].end = static_cast<int>(static_cast<int64_t>(count) * (p + 1) / piece_count);
    pieces[p].failed_at = pieces[p].end;
  }
  // One piece a thread in both rounds.
  auto for_each_piece = [&pieces](const auto& step) {
    ForEachPiece(pieces.size(), 1, [&](int, size_t first, size_t last) {
      for (size_t p = first; p < last; ++p) step(pieces[p]);
    });
  };
  // The table's storage goes as the pages are built, so that the file's
  // bytes and the items made of them are not both held in full.
  for_each_piece([&](PagePiece& piece) {
    piece.last_reader = LastPageReadingEachBlock(top, piece.begin, piece.end, node_hashes);
  });
  std::vector<size_t>().swap(node_hashes);
  const int blocks = table_->GetBlockCount();
  std::unique_ptr<std::atomic<int>[]> readers(new std::atomic<int>[blocks]);
  std::atomic<int> first_failure{count};
  for (int block = 0; block < blocks; ++block) {
    int reading = 0;
    for (const PagePiece& piece : pieces) reading += piece.last_reader[block] >= 0 ? 1 : 0;
    readers[block].store(reading, std::memory_order_relaxed);
    if (reading == 0) table_->ReleaseBlock(block);
  }
  for (PagePiece& piece : pieces) {
    piece.first_failure = &first_failure;
    piece.readers = readers.get();
  }
  pages_.reserve(count);
  for_each_piece([&](PagePiece& piece) { BuildPiece(top, piece); });
  for (PagePiece& piece : pieces) {
    std::move(piece.pages.begin(), piece.pages.end(), std::back_inserter(pages_));
    if (piece.failed_at == piece.end) continue;
    if (piece.exception) std::rethrow_exception(piece.exception);
    ShowMessage(piece.message, piece.caption, piece.icon);
    return false;
  }
  return count > 0;
}

void CUmfrage::BuildPiece(RowIndex::Rows top, PagePiece& piece) {
  ItemPool::ThreadCache items;
  const std::vector<int>& last_reader = piece.last_reader;
  std::vector<int> blocks;  // the blocks the piece reads, the earliest done first
  for (int block = 0; block < static_cast<int>(last_reader.size()); ++block) {
    if (last_reader[block] >= 0) blocks.push_back(block);
  }
  std::stable_sort(blocks.begin(), blocks.end(), [&](int a, int b) { return last_reader[a] < last_reader[b]; });
  size_t released = 0;
  piece.pages.reserve(piece.end - piece.begin);
  for (int i = piece.begin; i < piece.end; ++i) {
    // Pages after one that failed are not kept.
    if (i > piece.first_failure->load(std::memory_order_relaxed)) return;
    bool built = false;
    try {
      built = BuildPage(top.begin[i], piece);
    } catch (...) {
      piece.exception = std::current_exception();
    }
    if (!built) {
      piece.failed_at = i;
      int first = piece.first_failure->load(std::memory_order_relaxed);
      while (i < first && !piece.first_failure->compare_exchange_weak(first, i, std::memory_order_relaxed)) {
      }
      return;
    }
    // The last piece done with a block releases it; the others' reads of it
    // come before their count goes down.
    for (; released < blocks.size() && last_reader[blocks[released]] <= i; ++released) {
      if (piece.readers[blocks[released]].fetch_sub(1, std::memory_order_acq_rel) == 1) {
        table_->ReleaseBlock(blocks[released]);
      }
    }
  }
}

std::vector<int> CUmfrage::LastPageReadingEachBlock(RowIndex::Rows top, int begin, int end,
                                                    const std::vector<size_t>& node_hashes) {
  const int node_column = ColumnNumber(kColNodeId);
  // Without node ids no page builds, and a single block is read to the
  // last page anyway: nothing is released early then.
  if (node_column < 0 || table_->GetBlockCount() < 2) return std::vector<int>(table_->GetBlockCount(), end);
  // A page's build reads its own row and rows below it, found through the
  // parent index by node id. Every row so reachable counts, which is more
  // than a build reads. Going from the last page back, a row's first visit
  // is by the last page that reaches it, and each row and each group of
  // child rows is visited once, however the ids repeat or loop.
  std::vector<int> last(table_->GetBlockCount(), -1);
  const RowIndex& index = parent_index_;
  std::vector<bool> reached(table_->GetRowCount());
  std::vector<bool> expanded(table_->GetRowCount());  // by a group's first row
  std::vector<int> pending;
  for (int i = end - 1; i >= begin; --i) {
    if (reached[top.begin[i]]) continue;
    reached[top.begin[i]] = true;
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
      expanded[*below.begin] = true;
      for (const int* child = below.begin; child != below.end; ++child) {
        if (reached[*child]) continue;
        reached[*child] = true;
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
