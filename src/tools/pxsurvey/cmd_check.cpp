// pxsurvey check FILE: opens a survey definition file as the program does and
// lists what it loaded.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "device/settings_keys.h"
#include "device/work_root.h"
#include "items/item_page.h"
#include "platform/scripted_gps.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "survey/upload_check.h"
#include "tools/pxsurvey/command.h"

namespace pxsurvey {
namespace {

// Survey definition files are recognised as the document does: ".csv" after
// the first character of the lower-case path.
bool IsSurveyDefinition(const std::u16string& path) {
  return px::ToLower(path).find(u".csv", 1) != std::u16string::npos;
}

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
  std::u16string path = px::Utf8ToUtf16(args[0]);
  if (!std::ifstream(args[0], std::ios::binary)) {
    std::fprintf(stderr, "pxsurvey check: cannot read %s\n", args[0].c_str());
    return kUsage;
  }
  if (!IsSurveyDefinition(path)) {
    std::fprintf(stderr, "pxsurvey check: %s is not a survey definition file (.csv)\n", args[0].c_str());
    return kUsage;
  }
  // As in the program: the work folders and the upload file must be usable
  // before a survey opens. A check reads no position, so no GPS receiver opens.
  if (!px::CreateWorkFolders(px::WorkRoot()) || !px::CheckUploadFile()) return kFailed;
  static px::ScriptedGps no_receiver;
  no_receiver.set_can_open(false);
  px::SetGpsDriverFactory(no_receiver.Factory());
  px::CUmfrage survey;
  bool logic_found = false;
  bool loaded = survey.Open(path, &logic_found);
  std::fflush(stdout);
  if (!loaded) return kFailed;
  PrintOutline(survey);
  return kSuccess;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(check, "check", "FILE",
                 "opens a survey definition file as PXView does and lists its pages and position fields",
                 pxsurvey::Check);
