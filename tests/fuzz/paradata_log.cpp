// The paradata reader of `pxsurvey paradata`, the summary of what it read,
// and the journal that carries the log.
#include <sstream>
#include <string>

#include "document/interview_journal.h"
#include "fuzz/fuzz_target.h"
#include "results/paradata_json.h"
#include "results/paradata_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(px::fuzz::Bytes(data, size));
  std::istringstream in(bytes);
  px::ParadataFile log;
  if (px::ReadParadataFile(in, u"fuzz.jsonl", &log).ok()) {
    px::ParadataRow(px::SummarizeParadata(log, u"fuzz.jsonl"), 2.0);
    px::ParadataFileText(log);
  }
  px::InterviewJournal journal;
  std::string problem;
  px::ParseJournal(bytes, &journal, &problem);
  return 0;
}
