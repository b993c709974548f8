// CCsvTable reads a separator-delimited single-byte text table (a survey
// definition file, a logic file, or the first bytes of a survey file) completely
// into memory. Fields stay in the file's code page; converting them to UTF-16
// is the caller's business.
//
// The first line holds the column names, separated by "," or ";"; the last of
// these characters in it becomes the separator of the whole table. Every
// following non-empty line is a row, split at that separator outside double
// quotes. A field enclosed in quotes loses them; doubled quotes and
// backslashes inside stay as they are. In a file a quote preceded by a
// backslash does not open or close quoting; in a memory buffer every quote does.
//
// Limits, and what happens beyond them:
//  - 30 columns and 30 fields per row: further header names and fields are
//    dropped from their own line; no other line is affected.
//  - A row or header line, line end included, must fit in kMaxLineLength bytes.
//    A longer one fails the read.
//  - The header line must end with CR or LF; a file without one fails the read.
//  - A file that ends inside quotes fails the read (a memory buffer, often a
//    cut-off beginning of a file, does not: its last row ends there).
//  - A zero byte in a file ends a row like a line end, unless quoted.
//  - The rows, stored, may take 4 GiB; a larger file fails the read. A row
//    costs its bytes plus 10 (its line number's 4 among them), and 1 more
//    per field after the first (2 in a row longer than 255 bytes); the empty
//    fields at its end cost 1 in all, so memory stays near the size of the file.
#ifndef PXVIEW_SURVEY_CSV_TABLE_H_
#define PXVIEW_SURVEY_CSV_TABLE_H_

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "survey/buffered_file.h"
#include "survey/csv_row_starts.h"

namespace px {

class CCsvTable : public CBufferedFile {
 public:
  static constexpr int kMaxFields = 30;
  static constexpr int kMaxLineLength = kWindowSize - kHistory;

  CCsvTable();
  ~CCsvTable() override;

  // Empties the table and reads the file. Fails when it cannot be opened
  // (the status says why: a folder, no permission, ...), holds no header line,
  // or is malformed (see above; the status names the line); the table is then
  // empty. Shows no message: that is the caller's choice.
  Status Open(const std::filesystem::path& path);

  // A large file is read in parts on several threads (WorkThreadLimit), each
  // part at least this many of its bytes; the table is the one a read on one
  // thread gives, failures included. 0 restores the default; tests set a few
  // bytes so that small files are read in parts too.
  static void SetReadPieceBytes(size_t bytes);

  // Empties the table and reads header and rows from the buffer, which must
  // stay valid during the call only. A zero byte ends the buffer. Fails when
  // it holds nothing or is malformed; the status names the file "buffer".
  Status OpenMemory(const char* bytes, size_t length);

  // Closes the file if one is open, drops header and rows, resets the separator to ";".
  void Close();

  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  int GetColumnCount() const { return static_cast<int>(column_starts_.size()); }
  char GetSeparator() const { return separator_; }

  // The field's bytes, zero-terminated, or null when the row is out of range,
  // the column is negative or 30 or more, or the row has no such field.
  // Field 0 of a row always exists.
  const char* GetField(int row, int column) const { return GetFieldBytes(row, column).data(); }
  // The same field as a view of its bytes (without the zero), so that its
  // length costs no search; an absent field is a view without data. Each
  // thread keeps the layout of the row it read last, as readers take several
  // fields of a row in turn: so several threads may read a table at once,
  // while none changes it (only ReleaseBlock may run meanwhile, see there).
  std::string_view GetFieldBytes(int row, int column) const {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= kMaxFields) return {};
    const uint64_t state = state_.load(std::memory_order_relaxed);
    if ((row != decoded_.row || state != decoded_.state) && !DecodeRow(row, state)) return {};
    return FieldOf(decoded_.layout, column);
  }

  // The line of the input where the row starts (1 = the header line), so
  // that a message about a row names the line an editor shows; 0 when the
  // row is out of range or its block was released. Sorting keeps each row's line.
  int GetRowLine(int row) const;

  // The field as text (empty when absent): from UTF-8 or from the ANSI code
  // page, as the whole input decided (ReadAsUtf8).
  std::u16string GetFieldText(int row, int column) const;

  // Whether the texts are read as UTF-8: the input began with the UTF-8
  // byte-order mark (which is then no part of the first header name), or no
  // code page is configured and the input is well-formed UTF-8 that the
  // default code page cannot read (an editor's UTF-8 export without a mark).
  bool ReadAsUtf8() const { return utf8_; }
  // The input was read in the code page although it is well-formed UTF-8
  // with characters beyond ASCII: its texts most likely show as "Ã¼" for "ü".
  bool LooksLikeUtf8() const { return looks_like_utf8_; }
  // Whether a field of ASCII bytes reads as those characters (UTF-8 and
  // every Windows code page do; an exotic code page may not), so that its
  // bytes can stand for its text.
  bool ReadsAsciiAsItself() const { return ascii_as_itself_; }

  // The first column whose header name equals `name` byte for byte, or -1.
  int FindColumn(std::string_view name) const;

  // Stable sort of the rows by the field of `key_column`: shorter fields
  // first, fields of equal length in byte order (so N9 < N10 < N100). A row
  // without the field sorts as an empty field.
  void SortRows(int key_column);

  // The rows are stored in blocks of many rows each. A reader done with some
  // rows may release the blocks that hold them, so that it need not hold the
  // whole table while it builds what it reads; a row of a released block
  // then reads as absent (GetField gives null, GetRowLine 0) and sorts as an
  // empty field.
  int GetBlockCount() const { return static_cast<int>(blocks_.size()); }
  // The block of `row`, or -1 when the row is out of range.
  int GetBlockOfRow(int row) const;
  // Gives the block's memory back to the system. It may run while other
  // threads read rows of other blocks, never while one reads a row of this
  // block: a reader that may still need the block must be done first.
  void ReleaseBlock(int block);

  // The path given to the last Open.
  const std::filesystem::path& GetPath() const { return path_; }

 private:
  // Rows are stored one after another in large blocks, so that a file of
  // many short rows costs little more than its own bytes. A row is: one byte
  // with its field count (bit 7 set when field 0 starts after a dropped
  // quote, bit 6 when the starts take two bytes, bit 5 when empty fields at
  // the row's end are dropped: a byte with the count of fields kept then
  // follows), the starts of the kept fields 1 and on as one byte each, or two
  // in a row of more than 255 bytes (a row is shorter than 64 KiB), then
  // their text with every field terminated in place. A field holds no zero
  // but the one of a dropped closing quote, just before its terminator, so
  // a field's length follows from the next field's start. Survey rows end in
  // many empty columns, which so cost nothing. Before the row lies its line
  // number. No row crosses a block; a row is named by its offset over all
  // blocks.
  // A quarter MiB: a block goes only once no reader needs any of its rows,
  // so smaller blocks go sooner; a row of the longest line still fits.
  static constexpr size_t kBlockSize = size_t{1} << 18;
  static constexpr uint64_t kMaxStoredBytes = uint64_t{1} << 32;
  static constexpr int kCountBits = 0x1F;  // at most 30 fields
  static constexpr int kTrimmedFields = 0x20;
  static constexpr int kWideStarts = 0x40;
  // A row's offset over all blocks, of its head byte; the line of the file
  // where it starts, which only messages ask for, lies in the four bytes
  // before, so that it goes with the row's block.
  using StoredRow = uint32_t;
  // A block's storage, kBlockSize bytes; released blocks are reset. Mapped
  // apart, so that a released block goes back to the system at once: the
  // items built meanwhile, on several threads, come from malloc arenas that
  // could not reuse it in the heap.
  struct Unmap {
    void operator()(char* block) const;
  };
  using Block = std::unique_ptr<char[], Unmap>;
  static Block NewBlock();
  static constexpr size_t kLineBytes = sizeof(uint32_t);
  // The stored row, or null when its block was released.
  const char* Stored(StoredRow row) const {
    const char* block = blocks_[row / kBlockSize].get();
    return block ? block + row % kBlockSize : nullptr;
  }
  const char* RowAt(int row) const { return Stored(rows_[row]); }
  // A stored row's head, read once for all its fields.
  struct RowLayout {
    const unsigned char* starts = nullptr;
    const char* text = nullptr;
    int count = 0;
    int kept = 0;
    bool wide = false;
    int first_start = 0;
  };
  static RowLayout LayoutOf(const char* stored);
  static std::string_view FieldOf(const RowLayout& row, int column);
  // The row a thread read last, in the table's state `state` (see state_).
  struct Decoded {
    uint64_t state = 0;
    int row = -1;
    RowLayout layout;
  };
  // Makes `row` the thread's decoded one; false when its block was released.
  bool DecodeRow(int row, uint64_t state) const;
  // Gives the table a state no table had, so that no thread's decoded row
  // (of this or an earlier table at the same address) is taken for one now.
  void ForgetDecodedRows();
  // What scanning one line found: its length without line end, the bytes kept
  // (up to the separator that starts a 31st field) and the field starts.
  struct Line {
    size_t length = 0;
    size_t kept = 0;
    std::array<int, kMaxFields> starts;  // the first field_count set
    int field_count = 1;
    int line_ends_inside = 0;
    char last_separator = '\0';  // header only
    bool cut = false;             // fields beyond the 30th were dropped
    bool ended_by_data = false;
    bool quote_open = false;
    bool zero_quoted = false;  // a zero byte inside quotes
    Line() { starts[0] = 0; }
    // Records the eight separators from `offset` on; field_count is at most 22.
    void StartEightFields(size_t offset);
    // Records the separator at `offset`.
    void StartField(size_t offset);
  };
  enum class ScanResult { kLine, kTooLong };

  bool Read();
  bool ReadHeader();
  // The rows from the cursor on; of a large file in pieces on several threads.
  bool ReadRows();
  // The rows that start before byte `limit` of the input.
  bool ReadRowsBefore(uint64_t limit);
  // The rows of the file's `size` bytes in `pieces` parts; false (nothing
  // read) when the parts could not be read whole, the status otherwise.
  bool ReadRowsInPieces(int pieces, uint64_t size);
  // Where part `piece` of `pieces` of `size` bytes begins.
  static uint64_t PartBegin(int piece, int pieces, uint64_t size);
  // Reads every part at once, summing up the file's bytes before each part
  // (before[p]) and before the cursor (the header); false on a short read.
  bool SumUpParts(int pieces, uint64_t size, std::vector<RowBytesSummary>* before, RowBytesSummary* header) const;
  // Makes this empty table read `whole`'s file from byte `from` on, that
  // byte's line being `line`.
  void StartPiece(const CCsvTable& whole, uint64_t from, uint64_t line);
  // Moves the cursor to the first row start after a byte where the quoting
  // is `quoted`, unless none comes before `limit`.
  void SkipToRowStart(bool quoted, uint64_t limit);
  // Appends the rows of the pieces read after this table's own, or takes
  // the first failure (`rows_read` is false for a piece that failed).
  void JoinPieces(const std::vector<char>& rows_read, std::vector<std::unique_ptr<CCsvTable>>* tables);
  void JoinPiece(CCsvTable* piece);
  // A block made ahead while there is one, else a new one.
  Block NextBlock();
  bool ReadRow();
  // Moves the terminated fields of a row that held a zero inside quotes so
  // that each ends at its first zero; `starts` follow.
  static void CutAtZeros(char* text, int kept, std::array<int, kMaxFields>* starts);
  // The fields of the scanned row up to its last non-empty one (field 0 always).
  int KeptFieldCount(const Line& line) const;
  void ChooseTextEncoding();
  ScanResult ScanLine(bool header, Line* line);
  // Passes the row bytes from `offset` up to `limit` that change nothing but
  // the field starts: ordinary bytes, and separators outside quotes. Returns
  // where it stopped: `limit`, or the first byte the scan must look at.
  size_t PassRowBytes(size_t offset, size_t limit, bool quoted, Line* line) const;
  // Marks the bytes a row's scan must look at: quote, line ends, zero, separator.
  void MarkRowBytes();
  bool RowByteMatters(char c) const { return row_byte_matters_[static_cast<unsigned char>(c)]; }
  void SkipLineEnds();
  // Records a malformed input at the current line (or for the whole file).
  bool Fail(const char16_t* what, bool at_line = true);
  void CountLines(int count);
  Status FileProblem() const;

  // The unread input starts at Byte(0); Fetch(offset) makes Byte(offset)
  // available when the input has it.
  bool Fetch(size_t offset);
  char Byte(size_t offset) const { return input_[input_cursor_ + offset]; }
  bool PrecededByBackslash(size_t offset) const;
  // The input's byte at the cursor.
  uint64_t Position() const { return input_base_ + input_cursor_; }
  void Advance(size_t count);
  void SyncWithWindow();

  std::filesystem::path path_;
  bool memory_mode_ = false;
  const char* input_ = nullptr;  // the window, or the caller's buffer
  size_t input_cursor_ = 0;
  uint64_t input_base_ = 0;  // the input's byte at input_[0]
  size_t input_end_ = 0;
  int line_number_ = 1;  // of the line at the cursor, for messages

  std::unique_ptr<char[]> header_;
  std::vector<int> column_starts_;
  std::vector<Block> blocks_;
  // Blocks made ahead for a piece on the thread that opens the file, last
  // first: a block a worker thread makes stays with that thread's part of
  // the allocator once released, where the items built next cannot reuse
  // it; made in row order, released blocks lie side by side as on one thread.
  std::vector<Block> spare_blocks_;
  size_t block_used_ = kBlockSize;  // bytes taken in the last block
  std::vector<StoredRow> rows_;  // in row order
  // Changed whenever rows move or go; atomic, as readers on other threads
  // look at it while a block is released.
  std::atomic<uint64_t> state_{0};
  static thread_local Decoded decoded_;
  char separator_ = ';';
  std::array<bool, 256> row_byte_matters_{};
  bool utf8_ = false;
  bool looks_like_utf8_ = false;
  bool ascii_as_itself_ = true;
  bool rows_beyond_ascii_ = false;  // a row's bytes hold one from 0x80
  Status status_;  // of the read in progress
};

// Defined here, so that reading a field asks no function whether it is set up yet.
inline thread_local CCsvTable::Decoded CCsvTable::decoded_;

}  // namespace px

#endif  // PXVIEW_SURVEY_CSV_TABLE_H_
