// A project file on any bytes: the XML reader, then every page, question,
// table and item element read into a survey, then the survey written back
// into a tree as a conversion would write it.
#include <sstream>
#include <string>

#include "document/project_file.h"
#include "fuzz/fuzz_target.h"
#include "platform/settings_store.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"
#include "xml/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static px::MemorySettingsStore settings;
  px::SetSettingsStore(&settings);
  px::MessageRecorder messages;
  std::istringstream in{std::string(px::fuzz::Bytes(data, size))};
  px::CXmlDocument document;
  if (document.Load(in) && document.GetRoot()) {
    px::CUmfrage survey;
    std::u16string problem;
    px::LoadProjectXml(*document.GetRoot(), survey, &problem);
    px::CXmlDocument written;
    px::BuildProjectXml(survey, &written);
  }
  px::SetSettingsStore(nullptr);
  return 0;
}
