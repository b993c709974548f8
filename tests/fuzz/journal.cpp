// The interview journal on any bytes: the reader, and a journal that reads
// put back into a survey with random blocks, random rows, choices and input
// fields, as continuing an interrupted interview does; then written again.
#include <string>

#include "document/interview_journal.h"
#include "document/interview_state.h"
#include "fuzz/fuzz_target.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace {

constexpr char kSurvey[] =
    "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;W;P;MIN;MAX;PAGE;DECISION;H\n"
    "C1;S1;L9;HEAD;journal;;;;;;;;;;\n"
    "C1;S1;N1;L0;Welcome;;1;1;;;;;3;1;\n"
    "C1;S1;N10;N1;Start;T;;;;;;;;;\n"
    "C1;S1;N2;L0;Pick one;;2;1;;3;;;2;5;\n"
    "C1;S1;N20;N2;A;T;;;;;;;;;\n"
    "C1;S1;N21;N2;one;O;1;;;;;;;;\n"
    "C1;S1;N22;N2;two;O;2;;;;;;;;\n"
    "C1;S1;N23;N2;three;O;3;;;;;;;;\n"
    "C1;S1;N3;L0;About you;;3;1;;2;;;6;1;\n"
    "C1;S1;N30;N3;B;T;;;;;;;;;\n"
    "C1;S1;N31;N3;Name;A;1;;;;;;;;T\n"
    "C1;S1;N33;N3;Age;A;3;;;;;;;;I\n"
    "C1;S1;N4;L0;What applies?;;4;1;;2;;;2;5;\n"
    "C1;S1;N40;N4;C;T;;;;;;;;;\n"
    "C1;S1;N41;N4;One;C;1;;;;;;;;\n"
    "C1;S1;N42;N4;Two;C;2;;;;;;;;\n"
    "C1;S1;N5;L0;Thank you;;5;1;;;;;3;1;\n"
    "C1;S1;N50;N5;End;T;;;;;;;;;\n";
constexpr char kLogic[] = "TYPE;PAGE;ITEM;CODE\r\nrndBlock;Start;\"A,B,C,End\";\r\nrndRow;A;\"0\";\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  px::InterviewJournal journal;
  std::string problem;
  if (!px::ParseJournal(px::fuzz::Bytes(data, size), &journal, &problem)) return 0;
  static px::MemorySettingsStore settings;
  px::SetSettingsStore(&settings);
  static const std::filesystem::path survey_path = [] {
    px::fuzz::Scratch().Write("journal.pxl", kLogic);
    return px::fuzz::Scratch().Write("journal.csv", kSurvey);
  }();
  px::MessageRecorder messages;
  px::CUmfrage survey;
  bool logic_found = false;
  if (survey.Open(px::TextFromPath(survey_path), &logic_found)) {
    std::u16string why;
    px::ChangedPages changed;
    if (px::RestoreInterviewState(journal, survey, &changed, &why)) {
      px::JournalText(px::InterviewStateOf(survey, changed.Of(survey)));
    }
  }
  px::SetSettingsStore(nullptr);
  return 0;
}
