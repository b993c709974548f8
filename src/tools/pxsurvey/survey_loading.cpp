#include "tools/pxsurvey/survey_loading.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/scripted_gps.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "survey/upload_check.h"
#include "tools/pxsurvey/print_status.h"

namespace pxsurvey {

LoadResult LoadSurveyFile(const std::string& command, const std::string& file, px::CPXViewDoc* document) {
  // An empty file is read (and refused) as the program would; a folder, a
  // FIFO or a file that cannot be opened is no input at all.
  std::u16string reason = px::UnreadableFileReason(file);
  if (!reason.empty() && px::FileSize(file) != 0) {
    std::fprintf(stderr, "pxsurvey %s: cannot read %s: %s\n", command.c_str(), file.c_str(),
                 px::Utf16ToUtf8(reason).c_str());
    return LoadResult::kUnreadable;
  }
  // As in the program: the work folders and the upload file must be usable
  // before a survey opens. The tools read no position, so no GPS receiver opens.
  if (!px::PrepareInterviewStorage(px::WhenBusy::kWait, WorkRootWaitNotice(command))) return LoadResult::kFailed;
  static px::ScriptedGps no_receiver;
  no_receiver.set_can_open(false);
  px::SetGpsDriverFactory(no_receiver.Factory());
  // The name as given, also when it is not UTF-8 (a file from a Windows archive).
  std::u16string path = px::TextFromPath(file);
  bool loaded = false;
  if (px::IsSurveyDefinitionPath(path)) {
    bool logic_found = false;
    loaded = document->GetSurvey()->Open(path, &logic_found);
    // The messages have been shown; this line adds where it failed.
    if (!loaded) PrintStatus(command, document->GetSurvey()->GetOpenStatus());
  } else {
    loaded = document->LoadProjectFile(path);
  }
  std::fflush(stdout);
  return loaded ? LoadResult::kLoaded : LoadResult::kFailed;
}

}  // namespace pxsurvey
