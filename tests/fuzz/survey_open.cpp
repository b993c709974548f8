// Loading a survey with its logic file. The input is the survey file, then
// optionally kLogicMark and the logic file; both are written beside each
// other and opened as the survey selection would. Messages are recorded, not
// shown, and the settings stay in memory.
#include <cstring>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace {
constexpr std::string_view kLogicMark = "\n--pxl--\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static px::MemorySettingsStore settings;
  px::SetSettingsStore(&settings);
  std::string_view input = px::fuzz::Bytes(data, size);
  size_t mark = input.find(kLogicMark);
  std::string_view survey = input.substr(0, mark);
  const auto& scratch = px::fuzz::Scratch();
  std::filesystem::path survey_path = scratch.Write("survey.csv", survey);
  std::filesystem::remove(scratch.path() / "survey.pxl");
  if (mark != std::string_view::npos) scratch.Write("survey.pxl", input.substr(mark + kLogicMark.size()));

  px::MessageRecorder messages;
  px::CUmfrage umfrage;
  bool logic_found = false;
  umfrage.Open(px::TextFromPath(survey_path), &logic_found);
  return 0;
}
