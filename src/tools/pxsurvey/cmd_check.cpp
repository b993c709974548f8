// pxsurvey check FILE: opens a survey definition file (with its logic file)
// or a project file as the program does and lists what it loaded.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "document/document.h"
#include "items/item_page.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/survey_loading.h"

namespace pxsurvey {
namespace {

// The outline is put together in pieces of this size, each written at once:
// a large survey has tens of thousands of lines, and a printf and a string
// of its own for each line cost more than their text.
constexpr size_t kOutlinePiece = 64 * 1024;

// Ends a line of the outline with `name`.
void EndLine(const std::u16string& name, std::string* out) {
  px::AppendUtf16AsUtf8(name, out);
  *out += '\n';
  if (out->size() >= kOutlinePiece) {
    std::fwrite(out->data(), 1, out->size(), stdout);
    out->clear();
  }
}

void PrintOutline(const px::CUmfrage& survey) {
  std::string out;
  out.reserve(kOutlinePiece + 1024);
  for (int i = 0; i < survey.GetPageCount(); ++i) {
    const px::CItemPage* page = survey.GetPage(i);
    char number[16];
    out += "page ";
    out.append(number, std::to_chars(number, number + sizeof number, page->GetNumber()).ptr);
    out += ' ';
    EndLine(page->GetName(), &out);
  }
  for (int i = 0; i < survey.GetPositionFieldCount(); ++i) {
    out += "position ";
    EndLine(survey.GetPositionField(i)->GetName(), &out);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

int Check(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: pxsurvey check FILE\n");
    return kUsage;
  }
  px::CPXViewDoc document;
  switch (LoadSurveyFile("check", args[0], &document)) {
    case LoadResult::kUnreadable: return kUsage;
    case LoadResult::kFailed: return kFailed;
    case LoadResult::kLoaded: break;
  }
  if (document.GetSurvey()->TextsLookLikeUtf8()) {
    std::printf("warning: %s is UTF-8 but was read in the code page %s, so its texts look garbled; save it with "
                "a UTF-8 byte-order mark (or in that code page)\n",
                args[0].c_str(), px::AnsiCodePage().c_str());
  }
  PrintOutline(*document.GetSurvey());
  // The tool ends here: freeing a large survey item by item would take
  // longer than the process's own end.
  document.GetSurvey()->CloseLeavingPagesToExit();
  return kSuccess;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(check, "check", "FILE",
                 "opens a survey definition file or a project file as PXView does and lists its pages and "
                 "position fields",
                 pxsurvey::Check);
