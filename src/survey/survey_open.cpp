// Loading a survey definition file, and reading just its keys and name for
// the survey list.
#include <algorithm>
#include <filesystem>
#include <string>

#include "items/item_page.h"
#include "platform/files.h"
#include "platform/input_file.h"
#include "platform/message.h"
#include "platform/process_memory.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "survey/csv_table.h"
#include "survey/survey_column.h"
#include "survey/umfrage.h"
#include "presentation/ui_text.h"

namespace px {
namespace {

// The survey list reads no more than this from the start of a survey file.
constexpr size_t kHeaderBytes = 2048;

// The length of the header and the first two data rows of `bytes`, or its
// whole length when the text holds too few separators or line ends for that.
size_t SurveyHeaderCut(const std::string& bytes) {
  size_t line_end = bytes.find("\r\n", 1);
  if (line_end == std::string::npos) return bytes.size();
  size_t h = std::count(bytes.begin(), bytes.begin() + line_end, ';');
  size_t at = 0;
  for (size_t passed = 0; passed < 2 * (h + 1); ++passed) {
    at = bytes.find(';', at);
    if (at == std::string::npos) return bytes.size();
    ++at;
  }
  size_t cut = bytes.find("\r\n", at);
  return cut == std::string::npos ? bytes.size() : cut + 2;
}

}  // namespace

std::u16string FileTitle(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/");
  size_t start = slash == std::u16string::npos ? 0 : slash + 1;
  size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || dot < start) dot = path.size();
  return path.substr(start, dot - start);
}

std::u16string LogicFilePath(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/");
  size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  if (!EqualsNoCase(std::u16string_view(path).substr(dot + 1), u"csv")) return {};
  return path.substr(0, dot + 1) + u"pxl";
}

bool CUmfrage::ReadKeys(int row) {
  if (ColumnNumber(kColCompanyId) < 0 || ColumnNumber(kColSurveyId) < 0) return false;
  company_id_ = GetText(kColCompanyId, row);
  survey_id_ = GetText(kColSurveyId, row);
  parent_index_.Clear();  // the index holds only rows with the survey's keys
  return true;
}

bool CUmfrage::ReadHead() {
  // The index would be built for this one row and dropped by the sort.
  int row = ScanForRow(kColParentNodeId, u"HEAD", 0);
  if (row < 0) return false;
  std::u16string node = GetText(kColNodeId, row);
  if (node.empty() || node[0] != u'L') return false;
  language_ = ParseInt(node.substr(1));
  name_ = GetText(kColSurveyText, row);
  return true;
}

bool CUmfrage::Open(const std::u16string& path, bool* logic_found) {
  *logic_found = false;
  open_status_ = Status();
  try {
    Close();
    open_status_ = ReadDefinition(path);
    table_->Close();
    ReturnFreeHeapRoom();
    ResetColumns();
    std::u16string logic_path = LogicFilePath(path);
    if (open_status_.ok() && !logic_path.empty()) {
      // Found as the device finds it, whatever the case of its name.
      auto logic = ResolvePathNoCase(PathFromText(logic_path));
      if (logic) open_status_ = ApplyLogic(*logic, logic_found);
    }
  } catch (...) {
    ShowMessage(u"EXCEPTION: CUmfrage::Open");
    open_status_ = Status::Error(u"an exception was raised while opening", path);
    table_->Close();
    Close();
    return false;
  }
  if (!open_status_.ok()) {
    Close();
    return false;
  }
  UITextTable().Load(language_, true);
  path_ = path;
  return true;
}

Status CUmfrage::ReadDefinition(const std::u16string& path) {
  // Every failure is named, so a survey that does not open always says why:
  // a malformed line in the table's own words, the rest in one sentence.
  auto cannot_open = [&path](const std::u16string& problem) {
    ShowMessage(Format(u"The survey file %s cannot be opened: %s.", path, problem));
    return Status::Error(problem, path);
  };
  Status read = table_->Open(PathFromText(path));
  texts_look_like_utf8_ = table_->LooksLikeUtf8();
  ResetColumns();
  if (read.line() > 0) {
    ShowMessage(read.ToText());
    return read;
  }
  if (!read.ok()) return cannot_open(read.what());
  name_ = FileTitle(path);
  if (!ReadKeys(1)) return cannot_open(u"line 1 has no COMPANY_ID or no SURVEY_ID column");
  ReadHead();
  if (BuildPages()) return Status();
  if (pages_.empty() && FindRow(kColParentNodeId, u"L0", 0) < 0) {
    return cannot_open(Format(u"it has no page (a row with PARENT_NODE_ID L0) of survey %s of company %s, the "
                              u"keys of its second data row",
                              survey_id_, company_id_));
  }
  // The node that failed has shown its own message.
  return Status::Error(u"a node of the survey cannot be built", path);
}

Status CUmfrage::ApplyLogic(const std::filesystem::path& path, bool* found) {
  Status applied = ApplyLogicFile(path, found);
  if (applied.ok()) return applied;
  // Failing rows have shown their own messages; a file that cannot be read
  // is named here. Either way the survey must not run without its logic.
  if (!*found) {
    ShowMessage(applied.line() > 0 ? applied.ToText()
                                   : Format(u"The logic file %s cannot be used: %s.", applied.file(), applied.what()));
  }
  ShowMessage(u"ERROR LOGIC!");
  return applied;
}

bool CUmfrage::ReadSurveyHeader(const std::u16string& path) {
  Close();
  InputFile file(PathFromText(path));
  if (!file) return false;
  std::string bytes(kHeaderBytes, '\0');
  file.read(bytes.data(), bytes.size());
  bytes.resize(static_cast<size_t>(file.gcount()));
  bytes.resize(SurveyHeaderCut(bytes));

  bool ok = table_->OpenMemory(bytes.data(), bytes.size()).ok();
  ResetColumns();
  if (ok) {
    name_ = FileTitle(path);
    ok = ReadKeys(0);
  }
  if (ok) ReadHead();
  table_->Close();
  ResetColumns();
  if (!ok) Close();
  return ok;
}

}  // namespace px
