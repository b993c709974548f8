// Next through the document on a generated survey of 100 question pages, with
// the paradata log off (0), on (1) and on with answer values (2). Every page
// gets an answer before Next, so each Next records the answer, the page left
// and the page shown, and the journal carries the log. The work root lies in
// memory (/dev/shm when there is one), so the journal's flush to the disk
// does not drown what the log adds; the interviewer waits for the difference.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "generated_survey.h"
#include "device/settings_keys.h"
#include "document/document.h"
#include "items/item_page.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "testing/message_recorder.h"

namespace {

std::filesystem::path MemoryFolder() {
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  return std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
}

// range(0): the setting "paradata".
void BM_NextWithParadata(benchmark::State& state) {
  const std::filesystem::path root = MemoryFolder() / "pxview_bench_paradata";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "dont_delete");
  std::filesystem::create_directories(root / "PX_WORK");
  px::MemorySettingsStore settings;
  px::SetSettingsStore(&settings);
  settings.WriteString(px::kSectionData, px::kKeyWorkRoot, px::Utf8ToUtf16(root.string() + "/"));
  settings.WriteInt(px::kSectionData, px::kKeyParadata, static_cast<int>(state.range(0)));
  px::MessageRecorder messages;
  const std::filesystem::path survey_file = px::bench::WriteQuestionSurvey(100);
  const std::u16string survey = px::Utf8ToUtf16(survey_file.string());
  px::CPXViewDoc document;
  if (!document.OnOpenDocument(survey) || document.GetPageCount() != 100) state.SkipWithError("survey did not load");
  int64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    px::bench::AnswerFirstOption(document.GetCurrentPage());
    state.ResumeTiming();
    if (!document.Next()) {
      ++runs;
      // The run has passed its last page: a fresh run, not timed.
      state.PauseTiming();
      std::filesystem::remove_all(root / "dont_delete" / "paradata");
      document.OnOpenDocument(survey);
      state.ResumeTiming();
    }
  }
  state.counters["runs"] = static_cast<double>(runs);
  px::SetSettingsStore(nullptr);
  std::filesystem::remove_all(root);
  std::filesystem::remove(survey_file);
}
BENCHMARK(BM_NextWithParadata)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
