// Loading a survey with its logic file. The input is the survey file, then
// optionally kLogicMark and the logic file; both are written beside each
// other and opened as the survey selection would. Messages are recorded, not
// shown, and the settings stay in memory. The survey opens twice: on one
// thread, and with every pass in pieces of the least size on several; both
// must show the same messages, status and pages.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "platform/work_pieces.h"
#include "document/survey_dump.h"
#include "survey/csv_table.h"
#include "survey/page_pieces.h"
#include "survey/row_pieces.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace {
constexpr std::string_view kLogicMark = "\n--pxl--\n";

// What opening the survey at `path` shows, with its passes on one thread or
// in pieces of a few bytes, rows and pages on three.
std::string OpenedImage(const std::filesystem::path& path, bool in_pieces) {
  px::SetWorkThreadLimit(in_pieces ? 3 : 1);
  px::CCsvTable::SetReadPieceBytes(in_pieces ? 16 : 0);
  px::SetRowsPerPiece(in_pieces ? 1 : 0);
  px::SetMinPagesPerPiece(in_pieces ? 1 : 0);
  std::string image;
  {
    px::MessageRecorder messages;
    px::CUmfrage umfrage;
    bool logic_found = false;
    image = umfrage.Open(px::TextFromPath(path), &logic_found) ? "opened\n" : "not opened\n";
    for (const std::string& line : messages.lines()) image += line + "\n";
    image += px::Utf16ToUtf8(umfrage.GetOpenStatus().ToText()) + "\n" + px::DumpSurvey(umfrage);
  }
  px::SetWorkThreadLimit(0);
  px::CCsvTable::SetReadPieceBytes(0);
  px::SetRowsPerPiece(0);
  px::SetMinPagesPerPiece(0);
  return image;
}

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

  if (OpenedImage(survey_path, false) != OpenedImage(survey_path, true)) std::abort();
  return 0;
}
