#include "survey/csv_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <initializer_list>
#include <cstring>
#include <new>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/work_pieces.h"
#include "survey/row_pieces.h"

namespace px {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Counts CR LF as one line end, and a lone CR or LF as one.
bool StartsNewLine(char c, char previous) { return c == '\r' || (c == '\n' && previous != '\r'); }

// Words of eight bytes: a word of one byte repeated reads the same in any byte order.
constexpr uint64_t kEveryByte = 0x0101010101010101ull;

uint64_t LoadWord(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// A part of a file is worth a thread from this many bytes on: see bench/README.md.
PieceMinimum read_piece_bytes(size_t{256} << 10);

constexpr char16_t kTooLongMessage[] = u"the line is too long (at most 65406 bytes can be read).";

// A missing field is an empty view without data, which memcmp must not see.
bool KeyLess(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a.compare(b) < 0;
}

// A row's place in a sort: its key's length and first eight bytes (most
// node ids whole), so that most comparisons read no row.
struct SortEntry {
  uint64_t head;   // the key's first bytes, the first one highest, zero-padded
  uint32_t size;   // once sorted, the StoredRow of `index`
  uint32_t index;  // in the order before the sort: equal keys keep it
};

SortEntry SortEntryOf(std::string_view key, size_t index) {
  uint64_t head = 0;
  for (size_t i = 0; i < std::min<size_t>(key.size(), 8); ++i) {
    head |= uint64_t{static_cast<unsigned char>(key[i])} << (56 - 8 * i);
  }
  return {head, static_cast<uint32_t>(key.size()), static_cast<uint32_t>(index)};
}

// Merges the sorted runs [first + bounds[i], first + bounds[i + 1]) with
// their neighbours in rounds, each round's merges on several cores. Stable:
// a merge takes equal entries from the left run first.
template <typename Entry, typename Less>
void MergeRuns(Entry* first, const std::vector<size_t>& bounds, const Less& less) {
  const size_t runs = bounds.size() - 1;
  for (size_t width = 1; width < runs; width *= 2) {
    ForEachPiece((runs + 2 * width - 1) / (2 * width), 1, [&](int, size_t begin, size_t end) {
      for (size_t merge = begin; merge < end; ++merge) {
        const size_t low = 2 * width * merge;
        const size_t middle = std::min(low + width, runs);
        const size_t high = std::min(low + 2 * width, runs);
        std::inplace_merge(first + bounds[low], first + bounds[middle], first + bounds[high], less);
      }
    });
  }
}

// Sorts [first, first + count) by `less`, a strict total order, in pieces on
// several cores that are then merged.
template <typename Entry, typename Less>
void SortInPieces(Entry* first, size_t count, const Less& less) {
  std::vector<size_t> bounds(PieceCount(count, RowsPerPiece()) + 1, count);
  ForEachPiece(count, RowsPerPiece(), [&](int piece, size_t begin, size_t end) {
    bounds[piece] = begin;
    std::sort(first + begin, first + end, less);
  });
  MergeRuns(first, bounds, less);
}

}  // namespace

CCsvTable::CCsvTable() { ForgetDecodedRows(); }

CCsvTable::~CCsvTable() { Close(); }

Status CCsvTable::Open(const std::filesystem::path& path) {
  Close();
  status_ = Status();
  path_ = path;
  if (!OpenFile(path)) return FileProblem();
  memory_mode_ = false;
  SyncWithWindow();
  bool ok = Read();
  CloseFile();
  if (ok) return Status();
  Close();
  return status_.ok() ? FileProblem() : status_;
}

Status CCsvTable::FileProblem() const {
  std::u16string reason = UnreadableFileReason(path_);
  if (reason.empty()) reason = u"it holds no header line";
  return Status::Error(reason, TextFromPath(path_));
}

Status CCsvTable::OpenMemory(const char* bytes, size_t length) {
  Close();
  status_ = Status();
  memory_mode_ = true;
  input_ = bytes;
  input_cursor_ = 0;
  input_base_ = 0;
  input_end_ = bytes ? std::find(bytes, bytes + length, '\0') - bytes : 0;
  bool ok = Read();
  input_ = nullptr;
  memory_mode_ = false;
  if (ok) return Status();
  Close();
  return status_.ok() ? Status::Error(u"it holds no header line", u"buffer") : status_;
}

void CCsvTable::Close() {
  CloseFile();
  header_.reset();
  column_starts_.clear();
  std::vector<StoredRow>().swap(rows_);
  blocks_.clear();
  ForgetDecodedRows();
  std::vector<Block>().swap(spare_blocks_);  // left by a read in pieces that threw
  block_used_ = kBlockSize;
  separator_ = ';';
  input_ = nullptr;
  input_cursor_ = input_end_ = 0;
  input_base_ = 0;
  line_number_ = 1;
}

CCsvTable::Block CCsvTable::NewBlock() {
  void* block = mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  return Block(static_cast<char*>(block));
}

void CCsvTable::Unmap::operator()(char* block) const { munmap(block, kBlockSize); }

void CCsvTable::ForgetDecodedRows() {
  // One count for all tables, so that a state is never seen twice.
  static std::atomic<uint64_t> last_state{0};
  state_.store(last_state.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

CCsvTable::Block CCsvTable::NextBlock() {
  if (spare_blocks_.empty()) return NewBlock();
  Block block = std::move(spare_blocks_.back());
  spare_blocks_.pop_back();
  return block;
}

int CCsvTable::GetBlockOfRow(int row) const {
  return row < 0 || row >= GetRowCount() ? -1 : static_cast<int>(rows_[row] / kBlockSize);
}

void CCsvTable::ReleaseBlock(int block) {
  if (block < 0 || block >= GetBlockCount()) return;
  blocks_[block].reset();
  ForgetDecodedRows();
}

CCsvTable::RowLayout CCsvTable::LayoutOf(const char* stored) {
  const unsigned char head = static_cast<unsigned char>(stored[0]);
  RowLayout row;
  row.count = head & kCountBits;
  const bool trimmed = (head & kTrimmedFields) != 0;
  row.kept = trimmed ? static_cast<unsigned char>(stored[1]) : row.count;
  row.wide = (head & kWideStarts) != 0;
  row.first_start = head >> 7;
  row.starts = reinterpret_cast<const unsigned char*>(stored + (trimmed ? 2 : 1));
  row.text = reinterpret_cast<const char*>(row.starts) + (row.wide ? 2 : 1) * (row.kept - 1);
  return row;
}

std::string_view CCsvTable::FieldOf(const RowLayout& row, int column) {
  if (column >= row.count) return {};
  if (column >= row.kept) return std::string_view("", 0);  // a dropped empty field at the row's end
  auto start_of = [&row](int field) -> size_t {
    if (field == 0) return row.first_start;
    if (!row.wide) return row.starts[field - 1];
    return row.starts[2 * field - 2] | (row.starts[2 * field - 1] << 8);
  };
  const char* text = row.text;
  const size_t begin = start_of(column);
  if (column + 1 == row.kept) {
    // The last field a row keeps is mostly short (a type, a number): counted
    // here, a call to strlen would cost more.
    const char* field = text + begin;
    size_t length = 0;
    while (length < 16 && field[length] != '\0') ++length;
    if (length == 16) length += std::strlen(field + 16);
    return std::string_view(field, length);
  }
  // The next field starts after this one's terminator, or one further after its own opening quote.
  size_t end = start_of(column + 1) - 1;
  if (text[end] == '"') --end;
  size_t length = end - begin;
  if (length > 0 && text[end - 1] == '\0') --length;  // the dropped closing quote
  return std::string_view(text + begin, length);
}

bool CCsvTable::DecodeRow(int row, uint64_t state) const {
  const char* stored = RowAt(row);
  if (!stored) return false;
  decoded_.layout = LayoutOf(stored);
  decoded_.row = row;
  decoded_.state = state;
  return true;
}

int CCsvTable::GetRowLine(int row) const {
  const char* stored = row < 0 || row >= GetRowCount() ? nullptr : RowAt(row);
  if (!stored) return 0;
  uint32_t line;
  std::memcpy(&line, stored - kLineBytes, sizeof line);
  return static_cast<int>(line);
}

std::u16string CCsvTable::GetFieldText(int row, int column) const {
  const std::string_view field = GetFieldBytes(row, column);
  return utf8_ ? Utf8ToUtf16(field) : AnsiToUtf16(field);
}

int CCsvTable::FindColumn(std::string_view name) const {
  for (size_t i = 0; i < column_starts_.size(); ++i) {
    if (std::string_view(header_.get() + column_starts_[i]) == name) return static_cast<int>(i);
  }
  return -1;
}

void CCsvTable::SortRows(int key_column) {
  // Reads rows apart from the row read last: pieces of them on several cores.
  auto key = [this, key_column](StoredRow row) {
    const char* stored = Stored(row);
    return stored && key_column >= 0 && key_column < kMaxFields ? FieldOf(LayoutOf(stored), key_column)
                                                                 : std::string_view();
  };
  auto less = [&key](StoredRow a, StoredRow b) { return KeyLess(key(a), key(b)); };
  const size_t count = rows_.size();
  const auto at = [this](size_t index) { return rows_.begin() + static_cast<std::ptrdiff_t>(index); };
  // Files usually come sorted, and then cost a look at each row. Each
  // piece's check takes in the first row of the next one.
  std::vector<char> sorted(PieceCount(count, RowsPerCheckPiece()));
  ForEachPiece(count, RowsPerCheckPiece(), [&](int piece, size_t begin, size_t end) {
    sorted[piece] = std::is_sorted(at(begin), at(std::min(end + 1, count)), less);
  });
  if (std::all_of(sorted.begin(), sorted.end(), [](char piece) { return piece != 0; })) return;
  ForgetDecodedRows();
  // Entries sorted, not rows: the order of equal keys is told by the
  // entries' places, so the sort keeps it as a stable one would. A large
  // table is sorted in parts (of 262,144 rows, 4 MiB of entries), then the
  // parts merged as rows, so that the entries cost little beside the table.
  const size_t part_rows = std::min(count, 16 * RowsPerPiece());
  std::vector<SortEntry> entries(part_rows);
  std::vector<size_t> parts;
  for (size_t part = 0; part < count; part += part_rows) {
    parts.push_back(part);
    const size_t size = std::min(part_rows, count - part);
    ForEachPiece(size, RowsPerPiece(), [&](int, size_t begin, size_t end) {
      for (size_t row = begin; row < end; ++row) entries[row] = SortEntryOf(key(rows_[part + row]), row);
    });
    SortInPieces(entries.data(), size, [&](const SortEntry& a, const SortEntry& b) {
      if (a.size != b.size) return a.size < b.size;
      if (a.head != b.head) return a.head < b.head;
      if (a.size > 8) {
        const int order = key(rows_[part + a.index]).compare(key(rows_[part + b.index]));
        if (order != 0) return order < 0;
      }
      return a.index < b.index;
    });
    // The entries' sizes, no longer needed, hold the rows in their new
    // order on the way: no second list of rows.
    for (size_t row = 0; row < size; ++row) entries[row].size = rows_[part + entries[row].index];
    for (size_t row = 0; row < size; ++row) rows_[part + row] = entries[row].size;
  }
  parts.push_back(count);
  MergeRuns(rows_.data(), parts, less);
}

bool CCsvTable::Read() {
  utf8_ = false;
  looks_like_utf8_ = false;
  rows_beyond_ascii_ = false;
  if (!Fetch(0)) return false;  // holds nothing, or cannot be read at all
  // A byte-order mark (an editor's UTF-8 export) is no part of the first name.
  if (Fetch(2) && Byte(0) == '\xEF' && Byte(1) == '\xBB' && Byte(2) == '\xBF') {
    utf8_ = true;
    Advance(3);
    if (!Fetch(0)) return false;
  }
  if (!ReadHeader()) return false;
  if (!ReadRows()) return false;
  if (read_failed()) return Fail(u"it cannot be read", false);
  rows_.shrink_to_fit();  // grown by doubling, kept while the survey is built
  ChooseTextEncoding();
  return true;
}

void CCsvTable::SetReadPieceBytes(size_t bytes) { read_piece_bytes.Set(bytes); }

bool CCsvTable::ReadRows() {
  // Up to an eighth of the rows' limit a file cannot reach that limit (a row
  // stores at most 3.5 times its bytes, its block wastes at most a third
  // more), so pieces never meet it where the read on one thread would not.
  const int64_t size = memory_mode_ ? -1 : FileBytes();
  if (size > 0 && static_cast<uint64_t>(size) <= kMaxStoredBytes / 8) {
    const int pieces = PieceCount(static_cast<size_t>(size), read_piece_bytes.Get());
    if (pieces > 1 && ReadRowsInPieces(pieces, static_cast<uint64_t>(size))) return status_.ok();
  }
  return ReadRowsBefore(UINT64_MAX);
}

bool CCsvTable::ReadRowsBefore(uint64_t limit) {
  while (Position() < limit && Fetch(0)) {
    if (!ReadRow()) return false;
  }
  return true;
}

uint64_t CCsvTable::PartBegin(int piece, int pieces, uint64_t size) {
  return size / pieces * piece + size % pieces * piece / pieces;
}

bool CCsvTable::SumUpParts(int pieces, uint64_t size, std::vector<RowBytesSummary>* before,
                           RowBytesSummary* header) const {
  const uint64_t rows_begin = Position();
  struct Part {
    RowBytesSummary all;
    RowBytesSummary header;
    bool read = true;
  };
  std::vector<Part> parts(pieces);
  std::vector<std::unique_ptr<char[]>> buffers(pieces);
  for (auto& buffer : buffers) buffer.reset(new char[kWindowSize + 1]);
  ForEachPiece(pieces, 1, [&](int, size_t first, size_t last) {
    for (size_t p = first; p < last; ++p) {
      const int piece = static_cast<int>(p);
      const uint64_t end = PartBegin(piece + 1, pieces, size);
      Part& part = parts[piece];
      // The buffer's first byte is the one before, which tells whether the next one counts.
      char* buffer = buffers[piece].get();
      size_t count = 0;
      for (uint64_t at = PartBegin(piece, pieces, size); at < end && part.read; at += count) {
        count = static_cast<size_t>(std::min<uint64_t>(kWindowSize, end - at));
        if (at == 0) {
          buffer[0] = '\0';
          part.read = ReadAt(at, buffer + 1, count);
        } else if (at == PartBegin(piece, pieces, size)) {
          part.read = ReadAt(at - 1, buffer, count + 1);
        } else {
          buffer[0] = buffer[kWindowSize];
          part.read = ReadAt(at, buffer + 1, count);
        }
        part.all += SummarizeRowBytes(buffer, 1, count + 1);
        if (at < rows_begin) part.header += SummarizeRowBytes(buffer, 1, std::min<uint64_t>(count, rows_begin - at) + 1);
      }
    }
  });
  before->assign(pieces + 1, RowBytesSummary());
  *header = RowBytesSummary();
  for (int piece = 0; piece < pieces; ++piece) {
    if (!parts[piece].read) return false;
    (*before)[piece + 1] = (*before)[piece];
    (*before)[piece + 1] += parts[piece].all;
    *header += parts[piece].header;
  }
  return true;
}

bool CCsvTable::ReadRowsInPieces(int pieces, uint64_t size) {
  // Piece p holds the rows that start in [from(p), from(p + 1)): its part of
  // the file, the header excluded. Its first row start follows from the
  // quoting there, which the quotes before tell, as the line ends before
  // tell its line number; the header's quotes and line ends do not count.
  std::vector<RowBytesSummary> before;  // of the file up to each part
  RowBytesSummary header;
  // A file that shrank meanwhile, or a read error: read on as usual.
  if (!SumUpParts(pieces, size, &before, &header)) return false;
  const uint64_t rows_begin = Position();
  auto from = [&](int piece) { return std::max(PartBegin(piece, pieces, size), rows_begin); };
  auto quoted_at = [&](int piece) { return from(piece) > rows_begin && before[piece].odd_quotes != header.odd_quotes; };
  auto line_at = [&](int piece) {
    const uint64_t line = static_cast<uint64_t>(line_number_);
    return from(piece) > rows_begin ? line + before[piece].line_ends - header.line_ends : line;
  };
  // The row lists and blocks are made here, in row order, near their count
  // (a row mostly takes a line, and a few bytes more than its own), so that
  // no worker thread's allocator keeps their memory after; blocks never
  // written take no memory.
  auto make_room = [&](int piece, CCsvTable* table) {
    const uint64_t bytes = from(piece + 1) - from(piece);
    const uint64_t line_ends = before[piece + 1].line_ends - before[piece].line_ends;
    if (table != this) table->rows_.reserve(static_cast<size_t>(std::min(line_ends, bytes / 2)) + 1);
    table->spare_blocks_.resize((bytes + 8 * line_ends) / kBlockSize + 2);
    for (auto block = table->spare_blocks_.rbegin(); block != table->spare_blocks_.rend(); ++block) *block = NewBlock();
  };
  std::vector<std::unique_ptr<CCsvTable>> tables(pieces);
  make_room(0, this);
  for (int piece = 1; piece < pieces; ++piece) {
    tables[piece] = std::make_unique<CCsvTable>();
    tables[piece]->StartPiece(*this, from(piece), line_at(piece));
    make_room(piece, tables[piece].get());
  }
  // The last piece reads to the end, as the file may have grown.
  auto limit = [&](int piece) { return piece + 1 < pieces ? from(piece + 1) : UINT64_MAX; };
  std::vector<char> rows_read(pieces);
  ForEachPiece(pieces, 1, [&](int, size_t first, size_t last) {
    for (size_t p = first; p < last; ++p) {
      const int piece = static_cast<int>(p);
      CCsvTable& table = piece == 0 ? *this : *tables[piece];
      if (piece > 0) table.SkipToRowStart(quoted_at(piece), limit(piece));
      rows_read[piece] = table.ReadRowsBefore(limit(piece));
    }
  });
  std::vector<Block>().swap(spare_blocks_);
  JoinPieces(rows_read, &tables);
  return true;
}

void CCsvTable::JoinPieces(const std::vector<char>& rows_read, std::vector<std::unique_ptr<CCsvTable>>* tables) {
  // The first piece that failed fails the read as the read on one thread
  // would; this table's own read error is told by Read.
  if (!rows_read[0] || read_failed()) return;
  size_t rows = rows_.size();
  for (size_t piece = 1; piece < tables->size(); ++piece) rows += (*tables)[piece]->rows_.size();
  rows_.reserve(rows);
  for (size_t piece = 1; piece < tables->size(); ++piece) {
    CCsvTable& table = *(*tables)[piece];
    if (!rows_read[piece]) {
      status_ = table.status_;
      return;
    }
    if (table.read_failed()) {
      Fail(u"it cannot be read", false);
      return;
    }
    JoinPiece(&table);
  }
}

void CCsvTable::StartPiece(const CCsvTable& whole, uint64_t from, uint64_t line) {
  path_ = whole.path_;
  separator_ = whole.separator_;
  row_byte_matters_ = whole.row_byte_matters_;
  line_number_ = static_cast<int>(std::min<uint64_t>(line, INT_MAX));
  OpenPartOf(whole, from);
  SyncWithWindow();
}

void CCsvTable::SkipToRowStart(bool quoted, uint64_t limit) {
  auto ends_row = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  auto before = [this]() { return input_[input_cursor_ - 1]; };
  if (!Fetch(0)) return;  // the part holds no byte
  // Right after a line end outside quotes a row may start here already.
  if (quoted || !ends_row(before())) {
    for (;;) {
      if (Position() >= limit || !Fetch(0)) return;
      const char c = Byte(0);
      if (c == '"' && !PrecededByBackslash(0)) {
        quoted = !quoted;
      } else if (!quoted && ends_row(c)) {
        break;
      } else if (StartsNewLine(c, before())) {
        CountLines(1);
      }
      Advance(1);
    }
  }
  while (Fetch(0) && ends_row(Byte(0))) {
    if (StartsNewLine(Byte(0), before())) CountLines(1);
    Advance(1);
  }
}

void CCsvTable::JoinPiece(CCsvTable* piece) {
  const StoredRow shift = static_cast<StoredRow>(blocks_.size() * kBlockSize);
  for (StoredRow row : piece->rows_) rows_.push_back(shift + row);
  rows_beyond_ascii_ = rows_beyond_ascii_ || piece->rows_beyond_ascii_;
  if (piece->blocks_.empty()) return;
  for (Block& block : piece->blocks_) blocks_.push_back(std::move(block));
  block_used_ = piece->block_used_;
}

void CCsvTable::ChooseTextEncoding() {
  looks_like_utf8_ = false;
  ascii_as_itself_ = true;
  if (utf8_) return;
  ascii_as_itself_ = AnsiKeepsAscii();
  bool beyond_ascii = false;
  bool utf8 = true;
  bool code_page = true;
  auto look = [&](std::string_view field) {
    if (IsAscii(field)) return;
    beyond_ascii = true;
    utf8 = utf8 && IsValidUtf8(field);
    code_page = code_page && IsValidInCodePage(field);
  };
  for (int column : column_starts_) look(header_.get() + column);
  // Rows of ASCII alone, as the read told, need no look.
  for (int row = 0; row < GetRowCount() && utf8 && rows_beyond_ascii_; ++row) {
    for (int column = 0; column < kMaxFields && utf8; ++column) {
      const char* field = GetField(row, column);
      if (field == nullptr) break;
      look(field);
    }
  }
  if (!beyond_ascii || !utf8) return;
  if (!code_page && !CodePageConfigured()) {
    utf8_ = true;
    ascii_as_itself_ = true;
  } else {
    looks_like_utf8_ = true;
  }
}

bool CCsvTable::ReadHeader() {
  Line line;
  if (ScanLine(true, &line) == ScanResult::kTooLong) {
    return Fail(kTooLongMessage);
  }
  if (line.ended_by_data) return Fail(u"the header line has no line end.");
  header_.reset(new char[line.kept + 1]);
  std::memcpy(header_.get(), input_ + input_cursor_, line.kept);
  header_[line.kept] = '\0';
  column_starts_.assign(line.starts.begin(), line.starts.begin() + line.field_count);
  for (size_t i = 1; i < column_starts_.size(); ++i) header_[column_starts_[i] - 1] = '\0';
  if (line.last_separator) separator_ = line.last_separator;
  MarkRowBytes();
  Advance(line.length);
  SkipLineEnds();
  return true;
}

int CCsvTable::KeptFieldCount(const Line& line) const {
  int kept = line.field_count;
  while (kept > 1) {
    size_t begin = static_cast<size_t>(line.starts[kept - 1]);
    size_t end = kept == line.field_count ? line.kept : static_cast<size_t>(line.starts[kept] - 1);
    const char* field = input_ + input_cursor_ + begin;
    bool empty = end == begin || (end - begin == 2 && field[0] == '"' && field[1] == '"');
    if (!empty) break;
    --kept;
  }
  return kept;
}

bool CCsvTable::ReadRow() {
  Line line;  // its starts are set as found: a row's cost is in such stores
  if (ScanLine(false, &line) == ScanResult::kTooLong) {
    return Fail(kTooLongMessage);
  }
  if (line.quote_open && !memory_mode_) {
    return Fail(u"a quote opened in this row is not closed before the end of the file.");
  }
  const int count = line.field_count;
  const int kept = KeptFieldCount(line);
  const size_t kept_bytes = kept == count ? line.kept : static_cast<size_t>(line.starts[kept] - 1);
  const bool trimmed = kept < count;
  // Every start is at most the kept length, so a row of up to 255 bytes needs one byte a start.
  const bool wide = kept_bytes > 0xFF;
  const size_t width = wide ? 2 : 1;
  const size_t size = kLineBytes + (trimmed ? 2 : 1) + width * (kept - 1) + kept_bytes + 1;
  if (block_used_ + size > kBlockSize) {
    if ((blocks_.size() + 1) * kBlockSize > kMaxStoredBytes) {
      return Fail(u"the file is too large (at most 4 GiB of rows can be read).");
    }
    blocks_.push_back(NextBlock());
    block_used_ = 0;
  }
  char* stored = blocks_.back().get() + block_used_ + kLineBytes;
  const uint32_t line_number = static_cast<uint32_t>(line_number_);
  std::memcpy(stored - kLineBytes, &line_number, sizeof line_number);
  char* starts_at = stored + (trimmed ? 2 : 1);
  char* text = starts_at + width * (kept - 1);
  std::memcpy(text, input_ + input_cursor_, kept_bytes);
  text[kept_bytes] = '\0';
  rows_beyond_ascii_ = rows_beyond_ascii_ || !IsAscii(std::string_view(text, kept_bytes));
  std::array<int, kMaxFields>& starts = line.starts;
  for (int i = 0; i < kept; ++i) {
    int begin = starts[i];
    int end = i + 1 < kept ? starts[i + 1] - 1 : static_cast<int>(kept_bytes);
    text[end] = '\0';
    if (end - begin >= 2 && text[begin] == '"' && text[end - 1] == '"') {
      starts[i] = begin + 1;
      text[end - 1] = '\0';
    }
  }
  if (line.zero_quoted) CutAtZeros(text, kept, &starts);
  stored[0] = static_cast<char>(count | (wide ? kWideStarts : 0) | (trimmed ? kTrimmedFields : 0) | (starts[0] << 7));
  if (trimmed) stored[1] = static_cast<char>(kept);
  for (int i = 1; i < kept; ++i) {
    if (!wide) {
      starts_at[i - 1] = static_cast<char>(starts[i]);
      continue;
    }
    starts_at[2 * i - 2] = static_cast<char>(starts[i] & 0xFF);
    starts_at[2 * i - 1] = static_cast<char>(starts[i] >> 8);
  }
  rows_.push_back(static_cast<uint32_t>((blocks_.size() - 1) * kBlockSize + block_used_ + kLineBytes));
  block_used_ += size;
  CountLines(line.line_ends_inside);
  Advance(line.length);
  SkipLineEnds();
  return true;
}

void CCsvTable::CutAtZeros(char* text, int kept, std::array<int, kMaxFields>* starts) {
  // A field reads up to its first zero; moved together, the fields keep no
  // zero inside, as reading their lengths from their starts needs.
  size_t to = 0;
  for (int i = 0; i < kept; ++i) {
    const char* field = text + (*starts)[i];
    const size_t length = std::strlen(field);
    std::memmove(text + to, field, length);
    text[to + length] = '\0';
    (*starts)[i] = static_cast<int>(to);
    to += length + 1;
  }
}

void CCsvTable::MarkRowBytes() {
  row_byte_matters_.fill(false);
  for (char c : {'"', '\r', '\n', '\0', separator_}) row_byte_matters_[static_cast<unsigned char>(c)] = true;
}

void CCsvTable::Line::StartEightFields(size_t offset) {
  for (int i = 0; i < 8; ++i) starts[field_count + i] = static_cast<int>(offset + i + 1);
  field_count += 8;
}

void CCsvTable::Line::StartField(size_t offset) {
  // The separator that would start a 31st field ends the kept text instead.
  if (field_count < kMaxFields) {
    starts[field_count++] = static_cast<int>(offset + 1);
  } else if (!cut) {
    cut = true;
    kept = offset;
  }
}

size_t CCsvTable::PassRowBytes(size_t offset, size_t limit, bool quoted, Line* line) const {
  const uint64_t separators = kEveryByte * static_cast<unsigned char>(separator_);
  for (; offset < limit; ++offset) {
    char c = Byte(offset);
    if (!RowByteMatters(c)) continue;
    if (quoted || c != separator_) break;
    // The empty columns a survey row ends in, a word of eight at a time.
    if (offset + sizeof separators <= limit && line->field_count + 8 <= kMaxFields &&
        LoadWord(input_ + input_cursor_ + offset) == separators) {
      line->StartEightFields(offset);
      offset += sizeof separators - 1;
      continue;
    }
    line->StartField(offset);
  }
  return offset;
}

CCsvTable::ScanResult CCsvTable::ScanLine(bool header, Line* line) {
  bool quoted = false;
  size_t offset = 0;
  for (;;) {
    if (offset >= static_cast<size_t>(kMaxLineLength)) return ScanResult::kTooLong;
    if (!Fetch(offset)) {
      // Only the end of the data stops a scan short of a full window.
      if (!memory_mode_ && !file_ended()) return ScanResult::kTooLong;
      line->ended_by_data = true;
      line->quote_open = quoted;
      break;
    }
    if (!header) {
      const size_t limit = std::min(input_end_ - input_cursor_, static_cast<size_t>(kMaxLineLength));
      offset = PassRowBytes(offset, limit, quoted, line);
      if (offset == limit) continue;
    }
    char c = Byte(offset);
    if (header) {
      if (IsLineEnd(c)) break;
      if (c == ',' || c == ';') {
        line->last_separator = c;
        line->StartField(offset);
      }
    } else if (c == '"') {
      if (memory_mode_ || !PrecededByBackslash(offset)) quoted = !quoted;
    } else if (quoted) {
      if (StartsNewLine(c, offset > 0 ? Byte(offset - 1) : '\0')) ++line->line_ends_inside;
      if (c == '\0') line->zero_quoted = true;
    } else {
      break;  // a line end or a zero byte
    }
    ++offset;
  }
  line->length = offset;
  if (!line->cut) line->kept = offset;
  return ScanResult::kLine;
}

void CCsvTable::SkipLineEnds() {
  char previous = '\0';
  while (Fetch(0)) {
    char c = Byte(0);
    if (!IsLineEnd(c) && !(c == '\0' && !memory_mode_)) break;
    if (StartsNewLine(c, previous)) CountLines(1);
    previous = c;
    Advance(1);
  }
}

void CCsvTable::CountLines(int count) {
  // Blank lines cost no memory, so a file may hold more than an int counts.
  line_number_ = count > INT_MAX - line_number_ ? INT_MAX : line_number_ + count;
}

bool CCsvTable::Fail(const char16_t* what, bool at_line) {
  status_ = Status::Error(what, memory_mode_ ? std::u16string(u"buffer") : TextFromPath(path_),
                          at_line ? line_number_ : 0);
  return false;
}

bool CCsvTable::Fetch(size_t offset) {
  if (input_cursor_ + offset < input_end_) return true;
  if (memory_mode_) return false;
  while (Refill()) {
    SyncWithWindow();
    if (input_cursor_ + offset < input_end_) return true;
  }
  SyncWithWindow();
  return false;
}

bool CCsvTable::PrecededByBackslash(size_t offset) const {
  size_t position = input_cursor_ + offset;
  return position > 0 && input_[position - 1] == '\\';
}

void CCsvTable::Advance(size_t count) {
  input_cursor_ += count;
  if (!memory_mode_) CBufferedFile::Consume(static_cast<int>(count));
}

void CCsvTable::SyncWithWindow() {
  input_ = window();
  input_base_ = window_offset();
  input_cursor_ = cursor();
  input_end_ = valid();
}

}  // namespace px
