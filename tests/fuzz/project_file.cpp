// A project file on any bytes: the XML reader, then every page, question,
// table and item element read into a survey, then the survey written back
// into a tree as a conversion would write it. The same bytes read a page at
// a time, as the document opens them, must give the same survey, and the
// survey read must pass the read-back check of its own project file.
#include <cstdlib>
#include <sstream>
#include <string>

#include "document/project_file.h"
#include "document/project_file_reader.h"
#include "document/survey_dump.h"
#include "fuzz/fuzz_target.h"
#include "platform/settings_store.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"
#include "xml/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static px::MemorySettingsStore settings;
  px::SetSettingsStore(&settings);
  px::MessageRecorder messages;
  const std::string bytes(px::fuzz::Bytes(data, size));
  std::istringstream in(bytes);
  px::CXmlDocument document;
  if (document.Load(in) && document.GetRoot()) {
    px::CUmfrage survey;
    std::u16string problem;
    const bool loaded = px::LoadProjectXml(*document.GetRoot(), survey, &problem);
    px::CXmlDocument written;
    px::BuildProjectXml(survey, &written);

    if (document.GetRoot()->GetName() == u"Parlomind") {
      std::istringstream again(bytes);
      px::CXmlDocument streamed_document;
      px::CUmfrage streamed;
      px::ProjectFileReader reader(streamed);
      std::u16string streamed_problem;
      if (!streamed_document.Load(again, &reader) ||
          reader.Finish(*streamed_document.GetRoot(), &streamed_problem) != loaded ||
          streamed_problem != problem || px::DumpSurvey(streamed) != px::DumpSurvey(survey)) {
        std::abort();  // reading while parsing must open what the whole tree opens
      }
    }
    std::string project;
    px::ProjectFileBytes(survey, &project, &problem);
  }
  px::SetSettingsStore(nullptr);
  return 0;
}
