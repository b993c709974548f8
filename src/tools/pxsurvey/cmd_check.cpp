// pxsurvey check FILE: opens a survey definition file (with its logic file)
// or a project file as the program does and lists what it loaded.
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

void PrintOutline(const px::CUmfrage& survey) {
  for (int i = 0; i < survey.GetPageCount(); ++i) {
    const px::CItemPage* page = survey.GetPage(i);
    std::printf("page %d %s\n", page->GetNumber(), px::Utf16ToUtf8(page->GetName()).c_str());
  }
  for (int i = 0; i < survey.GetPositionFieldCount(); ++i) {
    std::printf("position %s\n", px::Utf16ToUtf8(survey.GetPositionField(i)->GetName()).c_str());
  }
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
