// CUmfrage: the survey object. Holds the loaded questionnaire (its page list
// and position fields), the survey's keys, name and language, and the run
// state (history, current page, times). Loads a survey definition file.
//
// Its parts live in one file each: umfrage.cpp (state, pages, answers),
// survey_open.cpp (loading a survey definition file), page_builder.cpp (the
// page list from the table's rows), item_commands.cpp (the logic file),
// navigation.cpp (Next, Back, history, random blocks), script_runner.cpp
// (scripts with the built-ins) and survey_position.cpp (the position fields
// and their receiver).
#ifndef PXVIEW_SURVEY_UMFRAGE_H_
#define PXVIEW_SURVEY_UMFRAGE_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/survey_pages.h"
#include "platform/gps_driver.h"
#include "platform/status.h"
#include "survey/position_values.h"
#include "survey/row_index.h"
#include "survey/survey_column.h"

namespace px {

class CCsvTable;
class CItemPage;
class PositionReceiver;
class SurveyRows;

class CUmfrage final : public SurveyPages {
 public:
  CUmfrage();
  ~CUmfrage();
  CUmfrage(const CUmfrage&) = delete;
  CUmfrage& operator=(const CUmfrage&) = delete;

  // Loads a survey definition file. `logic_found` tells whether the logic
  // file beside it was found. False leaves the survey empty; the messages
  // have been shown and GetOpenStatus says what failed and where.
  bool Open(const std::u16string& path, bool* logic_found);
  // Why the last Open failed: the file, and for a malformed line or a
  // failing logic-file row its line (and the row's command); ok after success.
  const Status& GetOpenStatus() const { return open_status_; }
  // The last survey definition file opened was read in the code page
  // although it is well-formed UTF-8 beyond ASCII: its texts are likely
  // garbled ("Ã¼" for "ü"), which `pxsurvey check` warns of.
  bool TextsLookLikeUtf8() const { return texts_look_like_utf8_; }
  // Empties the survey; language, name, keys and times stay.
  void Close();
  // Empties the survey like Close, but leaves its pages' memory to the
  // process's end: a command-line tool about to exit saves freeing every
  // item (no item's destructor does more than free). Never for the program
  // itself, which opens survey after survey.
  void CloseLeavingPagesToExit();
  // Reads only the beginning of a survey file for its keys and display name.
  bool ReadSurveyHeader(const std::u16string& path);
  // Takes language and name from the head row; false (and no change) without one.
  bool ReadHead();
  // Builds the page list from the table: selection by PAGE and DECISION,
  // display order, screen merging, position fields, numbering.
  bool BuildPages();

  // Rows of the table being read --------------------------------------------
  // Takes the survey's keys (COMPANY_ID, SURVEY_ID) from data row `row`;
  // false when a key column is missing.
  bool ReadKeys(int row);
  // The field of `column` (0..23) in `row`, null when absent.
  const char* GetColumnValue(int column, int row);
  // The first row at or after `first_row` whose field in `column` equals
  // `value` and whose SURVEY_ID and COMPANY_ID are the survey's; -1 if none.
  int FindRow(int column, const std::u16string& value, int first_row);
  // Field texts converted from the ANSI code page; absent fields read as "".
  std::u16string GetText(int column, int row);
  // Decimal integer from the field's start; 0 when absent or not a number.
  int GetInt(int column, int row);
  // First character of the field, 0 when absent or empty.
  char GetChar(int column, int row);
  // DISPLAY_ORDER as a number ("," accepted as decimal point), 0 when none.
  double GetDisplayOrder(int row);
  // The child rows of node `parent_id` in table order, up to the first "X" row.
  std::vector<int> GetChildRows(const std::u16string& parent_id);
  CCsvTable& table() { return *table_; }

  // Scripts -------------------------------------------------------------------
  // Runs `script` with the six built-in functions bound to this survey; true
  // when it ran, `value` then holds its result.
  bool RunScript(const std::u16string& script, int* value) override;
  // Told the text and status of every script that fails to run, wherever it
  // stands (page scripts, item conditions); the walk tester collects them.
  using ScriptFailureObserver = std::function<void(const std::u16string& script, int status)>;
  void SetScriptFailureObserver(ScriptFailureObserver observer) { script_failure_observer_ = std::move(observer); }
  // Carries out every row of the logic file held by the table (item
  // commands); succeeds when every row did. Failing rows show their messages
  // and do not stop the others; the status names the first one by its line
  // and command (`file` is the logic file's name for it).
  Status RunCommands(const std::u16string& file);

  // Running -------------------------------------------------------------------
  // Advances the run: starts it when no page is current (random blocks, start
  // time), else follows the current page's next script and jump target; skips
  // pages whose this script says no, passes through hidden pages, keeps the
  // history and runs the entered page's set script. Null: the run is over.
  CItemPage* NextPage();
  // Steps back along the history; the current page itself when that is refused
  // (no-back page, no earlier page, or a hidden page among random blocks).
  CItemPage* PreviousPage();
  // Draws the random block order from std::rand and moves the blocks of pages
  // into it; run once at the start of a run.
  void CheckRNDBlocks();
  // Moves the blocks of pages as CheckRNDBlocks does, into `order` (one
  // drawn by an earlier run of this survey). False, with no page moved, when
  // the survey's block lists would not have drawn an order of that form.
  bool RestoreBlockOrder(const std::vector<int>& order);

  // Pages -------------------------------------------------------------------
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CItemPage* GetPage(int index) const override;
  // Numbers every page by its position (1 ... n), naming unnamed ones Q<n>.
  void NumberPages();
  int GetPositionFieldCount() const { return static_cast<int>(position_fields_.size()); }
  CItemPage* GetPositionField(int index) const;
  // The first page named `name`; else a message box (caption
  // "GetPagePerValuename", text the name) and null.
  CItemPage* GetPagePerValuename(const std::u16string& name) override;
  // The same without a message.
  CItemPage* FindPageByName(const std::u16string& name) const override;
  // The first visited page named `name`, in history order; no message.
  CItemPage* FindVisitedPage(const std::u16string& name) const;
  // The page numbered n (1-based), null outside the list.
  CItemPage* GetPageByNumber(int n) const override;
  int GetHistoryCount() const { return static_cast<int>(history_.size()); }
  CItemPage* GetHistoryPage(int i) const;
  std::vector<int>& history() { return history_; }
  std::vector<int>& block_order() { return block_order_; }
  std::vector<std::unique_ptr<CItemPage>>& pages() { return pages_; }
  std::vector<std::unique_ptr<CItemPage>>& position_fields() { return position_fields_; }

  // State ---------------------------------------------------------------------
  CItemPage* GetCurrentPage() const { return current_page_; }
  void SetCurrentPage(CItemPage* page) { current_page_ = page; }
  const std::u16string& GetCompanyId() const { return company_id_; }
  const std::u16string& GetSurveyId() const { return survey_id_; }
  void SetKeys(const std::u16string& company_id, const std::u16string& survey_id) {
    company_id_ = company_id;
    survey_id_ = survey_id;
  }
  const std::u16string& GetName() const { return name_; }
  void SetName(const std::u16string& name) { name_ = name; }
  int GetLanguage() const { return language_; }
  void SetLanguage(int language) { language_ = language; }
  const std::u16string& GetPath() const { return path_; }
  int64_t GetStartTime() const { return start_time_; }
  void SetStartTime(int64_t file_time) { start_time_ = file_time; }
  int64_t GetEndTime() const { return end_time_; }
  void SetEndTime(int64_t file_time) { end_time_ = file_time; }

  // Position receiver -----------------------------------------------------------
  // Starts the receiver when the survey has position fields; false (and no
  // receiver) without them. True while it runs already or when the device
  // could not be opened (interviews are then written without a position).
  bool StartPositionReceiver();
  // Waits for the worker to finish and closes the device.
  void StopPositionReceiver();
  bool IsPositionReceiverRunning() const;
  // Whether a usable position (both coordinates > 0) has been received.
  bool HasPosition() const;
  // The latest usable position received, all zero when none was.
  GpsPosition GetPosition() const;
  // Latitude and longitude ("%f") and the status text, each with the id of
  // the position field's input field that receives it (empty when none does).
  PositionValues GetPositionValues() const;

 private:
  // The table's column number of `column` (0..23), looked up once; -1 = missing.
  int ColumnNumber(int column);
  // The field of `column` (0..23) in `row`, a view without data when absent.
  std::string_view ColumnBytes(int column, int row);
  // Forgets the table's column numbers and row index (the table changed).
  void ResetColumns();
  // The table's rows that carry the survey's keys.
  SurveyRows OwnRows();
  // The rows with the survey's keys by PARENT_NODE_ID, built on first use.
  const RowIndex& ParentIndex();
  // Builds it anew; with `node_hashes`, which receives the index's hash of
  // each such row's NODE_ID (0 for the other rows).
  void BuildParentIndex(std::vector<size_t>* node_hashes);
  // FindRow by a scan over the rows, which a single look-up before the rows
  // are sorted costs less than the index.
  int ScanForRow(int column, const std::u16string& value, int first_row);
  // Moves pages named as position fields into the position-field list.
  void TakeOutPositionFields();
  void MergeScreens();
  // The pages of a contiguous piece of the top-level rows, built apart from
  // the other pieces (page_builder.cpp).
  struct PagePiece;
  // Builds the pages of the rows `top` in pieces, on several threads when
  // they are many, and appends them to the page list in order, releasing
  // the table's blocks as no piece needs them any more. False at the first
  // page in order that cannot be built, after showing its message: the
  // pages before it are kept, none after it.
  // `node_hashes` as BuildParentIndex gives them, for the release schedule.
  bool BuildTopPages(RowIndex::Rows top, std::vector<size_t> node_hashes);
  // The pages of a piece, built one after another until one fails, its
  // blocks released as its schedule (`last_reader`) tells.
  void BuildPiece(RowIndex::Rows top, PagePiece& piece);
  // Builds the page of row `row` into `piece`; false when it cannot be
  // built, the piece then holds the message to show.
  bool BuildPage(int row, PagePiece& piece);
  // For each block of the table's storage, the position in `top` of the
  // last page of [begin, end) whose build may read it, -1 when none may: so
  // the blocks can be released while the pages are built.
  // `node_hashes` as BuildParentIndex gives them.
  std::vector<int> LastPageReadingEachBlock(RowIndex::Rows top, int begin, int end,
                                            const std::vector<size_t>& node_hashes);
  // The steps of Open: the survey file read and built (with a message for
  // each failure), and the logic file applied ("ERROR LOGIC!" when it fails).
  Status ReadDefinition(const std::u16string& path);
  Status ApplyLogic(const std::filesystem::path& path, bool* found);
  // Opens the logic file in the table and runs its commands; shows only the
  // messages of failing rows. `found`: the file was read.
  Status ApplyLogicFile(const std::filesystem::path& path, bool* found);
  // Navigation steps: the index NextPage aims at from the current page (or 0
  // when a run starts), the first page from `index` on that shows, entering
  // a page, and ending the run.
  int NextTarget();
  int FirstShownPage(int index);
  CItemPage* EnterPage(int index);
  void EndRun();
  // The 0-based index of the current page.
  int CurrentIndex() const;
  // Moves the blocks into the order drawn now (`given` false) or held in the
  // block order; false when a given order does not fit the first list.
  bool ArrangeBlocks(bool given);
  void DrawBlockOrder(int block_count);
  // Moves the blocks named by `page`'s random-block list into the block
  // order; returns the end mark's index, -1 when it has no page.
  int MoveBlocks(const CItemPage& page);

  std::vector<std::unique_ptr<CItemPage>> pages_;
  std::vector<std::unique_ptr<CItemPage>> position_fields_;
  std::vector<int> history_;
  std::vector<int> block_order_;
  std::u16string company_id_;
  std::u16string survey_id_;
  int column_numbers_[kSurveyColumnCount];
  std::unique_ptr<CCsvTable> table_;
  bool texts_look_like_utf8_ = false;
  RowIndex parent_index_;  // PARENT_NODE_ID -> rows with the survey's keys
  CItemPage* current_page_ = nullptr;
  int language_ = 7;
  std::u16string name_;
  std::u16string path_;
  Status open_status_;
  int64_t start_time_ = 0;
  int64_t end_time_ = 0;
  std::unique_ptr<PositionReceiver> receiver_;
  ScriptFailureObserver script_failure_observer_;
};

// Whether a page-like item named `name` is a position field: its name begins
// with "gpsx", "gpsy", "gpsq" or "[GPS]".
bool IsPositionFieldName(const std::u16string& name);
// The file title of `path`: the text between the last "\" or "/" and the last ".".
std::u16string FileTitle(const std::u16string& path);
// The logic file's path: the survey path with its extension "csv" (any case)
// replaced by "pxl"; folders and the file title stay as they are (the file is
// then found ignoring case). Empty when the file name has no "csv" extension.
std::u16string LogicFilePath(const std::u16string& path);

}  // namespace px

#endif  // PXVIEW_SURVEY_UMFRAGE_H_
