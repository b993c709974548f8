// The logic file beside a survey definition file: one item command per row,
// applied once to the freshly built pages. Commands only store scripts,
// flags, lists and numbers; nothing runs here.
#include <string>

#include "device/settings_keys.h"
#include "items/item_page.h"
#include "items/item_strings.h"
#include "items/item_table.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "survey/csv_table.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// The fields of one logic-file row that a command uses.
struct CommandRow {
  std::u16string page;
  std::u16string item;
  std::u16string code;
};

// Paper mode (an entry "paper" beside the program) keeps the survey's order:
// random rows and blocks are accepted without effect.
bool PaperMode() { return FindProgramFile("paper").has_value(); }

// Shows `message` when `ok` is false; returns `ok`.
bool Report(bool ok, const char16_t* message) {
  if (!ok) ShowMessage(message);
  return ok;
}

CItemTable* AsTable(CItemPage& page) {
  return page.GetKind() == kItemTable ? static_cast<CItemTable*>(&page) : nullptr;
}

using Command = bool (*)(CItemPage& page, const CommandRow& row, bool paper);

bool ThisQ(CItemPage& page, const CommandRow& row, bool) {
  page.SetThisScript(row.code);
  return true;
}

bool NextQ(CItemPage& page, const CommandRow& row, bool) {
  page.SetNextScript(row.code);
  return true;
}

bool Set(CItemPage& page, const CommandRow& row, bool) {
  page.SetSetScript(row.code);
  return true;
}

bool Print(CItemPage& page, const CommandRow& row, bool) {
  page.SetPrintScript(row.code);
  return true;
}

bool ThisItem(CItemPage& page, const CommandRow& row, bool) {
  return Report(page.SetItemCondition(row.item, row.code), u"ERROR: thisItem");
}

bool RndRow(CItemPage& page, const CommandRow& row, bool paper) {
  if (paper) return true;
  if (page.GetKind() != kItemQuestion && page.GetKind() != kItemTable) return false;
  page.SetRandomRows(true, ParseInt(row.item));
  return true;
}

bool RndBlock(CItemPage& page, const CommandRow& row, bool paper) {
  if (!paper) page.AddRandomBlocks(row.item);
  return true;
}

bool HideItems(CItemPage& page, const CommandRow& row, bool) {
  return Report(page.SetHideItems(row.item), u"ERROR: hideItems");
}

bool ShowItems(CItemPage& page, const CommandRow& row, bool) {
  return Report(page.SetShowItems(row.item), u"ERROR: showItems");
}

bool Reset(CItemPage& page, const CommandRow&, bool) {
  page.SetReset(true);
  return true;
}

bool Hide(CItemPage& page, const CommandRow&, bool) {
  page.SetHidden(true);
  page.SetNoBack(true);
  return true;
}

bool HideEdit(CItemPage& page, const CommandRow& row, bool) {
  return Report(page.HideInputField(ParseInt(row.item)), u"ERROR: hideEdit");
}

bool HideItem(CItemPage& page, const CommandRow& row, bool) { return page.SetHideItem(row.item); }

bool RemoveSel(CItemPage& page, const CommandRow& row, bool) {
  return Report(page.RemoveSelection(row.item), u"ERROR: removeSel");
}

bool HideRow(CItemPage& page, const CommandRow& row, bool) {
  return Report(page.HideRow(row.item), u"ERROR: hideRow");
}

bool NosaveRow(CItemPage& page, const CommandRow& row, bool) {
  return Report(page.NoSaveRow(row.item), u"ERROR: nosaveRow");
}

bool ColumnSize(CItemPage& page, const CommandRow& row, bool) {
  CItemTable* table = AsTable(page);
  if (!Report(table != nullptr, u"ERROR: columnsize - TAB only!")) return false;
  return Report(table->RaiseColumnWidth(ParseInt(row.code)), u"ERROR: columnsize");
}

bool TabHead(CItemPage& page, const CommandRow& row, bool) {
  CItemTable* table = AsTable(page);
  if (!Report(table != nullptr, u"ERROR: tabhead - TAB only!")) return false;
  table->SetHeaderRepeat(ParseInt(row.item));
  return true;
}

struct CommandEntry {
  const char16_t* type;
  Command run;
  // Shown (formatted with the PAGE text) after the page lookup's own message
  // when no page has the name; null: nothing more.
  const char16_t* missing_page;
};

const CommandEntry kCommands[] = {
    {u"thisQ", ThisQ, nullptr},
    {u"nextQ", NextQ, nullptr},
    {u"set", Set, nullptr},
    {u"print", Print, nullptr},
    {u"thisItem", ThisItem, u"ERROR: thisItem"},
    {u"rndRow", RndRow, u"ERROR: rndRow(%s)"},
    {u"rndBlock", RndBlock, nullptr},
    {u"hideItems", HideItems, nullptr},
    {u"showItems", ShowItems, nullptr},
    {u"reset", Reset, nullptr},
    {u"hide", Hide, nullptr},
    {u"hideEdit", HideEdit, nullptr},
    {u"hideItem", HideItem, nullptr},
    {u"removeSel", RemoveSel, nullptr},
    {u"hideRow", HideRow, u"ERROR: hideRow"},
    {u"nosaveRow", NosaveRow, u"ERROR: nosaveRow"},
    {u"columnsize", ColumnSize, u"ERROR: columnsize - TAB only!"},
    {u"tabhead", TabHead, u"ERROR: tabhead - TAB only!"},
};

// setFont names no page: CODE, without apostrophes, becomes the font setting.
bool SetFont(const CommandRow& row) {
  Settings().WriteString(kSectionData, kKeyFont, RemoveChars(row.code, u"'"));
  return true;
}

bool RunCommand(CUmfrage& survey, const std::u16string& type, const CommandRow& row, bool paper) {
  if (type == u"setFont") return SetFont(row);
  for (const CommandEntry& command : kCommands) {
    if (type != command.type) continue;
    CItemPage* page = survey.GetPagePerValuename(row.page);
    if (!page) {
      if (command.missing_page) ShowMessage(Format(command.missing_page, row.page));
      return false;
    }
    return command.run(*page, row, paper);
  }
  return false;
}

}  // namespace

Status CUmfrage::RunCommands(const std::u16string& file) {
  bool paper = PaperMode();
  int type_column = table_->FindColumn("TYPE");
  int page_column = table_->FindColumn("PAGE");
  int item_column = table_->FindColumn("ITEM");
  int code_column = table_->FindColumn("CODE");
  if (type_column < 0 || page_column < 0 || item_column < 0 || code_column < 0) {
    return Status::Error(u"the header line lacks one of the columns TYPE, PAGE, ITEM and CODE", file, 1);
  }

  auto field = [this](int row, int column) { return table_->GetFieldText(row, column); };
  Status first_failure;
  for (int row = 0; row < table_->GetRowCount(); ++row) {
    std::u16string type = field(row, type_column);
    CommandRow command{field(row, page_column), field(row, item_column), field(row, code_column)};
    bool considered = !type.empty() && !command.page.empty() && !(command.item.empty() && command.code.empty());
    // Every row runs, so every faulty row shows its own message.
    if (considered && RunCommand(*this, type, command, paper)) continue;
    if (first_failure.ok()) {
      first_failure = Status::Error(considered ? u"the command failed" : u"the row names no command, page or item",
                                    file, table_->GetRowLine(row), type);
    }
  }
  return first_failure;
}

Status CUmfrage::ApplyLogicFile(const std::filesystem::path& path, bool* found) {
  Status status = table_->Open(path);
  ResetColumns();
  *found = status.ok();
  if (*found) status = RunCommands(TextFromPath(path));
  table_->Close();
  ResetColumns();
  return status;
}

}  // namespace px
