// Next through the document on generated surveys of 1k, 10k and 100k rows
// (question pages of six rows), with the interview journal the document
// rewrites on every page change (1) and with the same steps taken on the
// survey alone (0). Every interview answers its first 20 pages and then
// starts again, untimed, so each size times the same interview: what the
// journal adds to Next should not depend on the survey's size. The work root
// lies in the temporary folder, on the disk, so each journal write pays its
// flush as the interviewer does. The counter journal_bytes is the journal's
// size at the end of an interview, on its last page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "generated_survey.h"
#include "device/settings_keys.h"
#include "document/document.h"
#include "items/item_page.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "survey/page_check.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace {

constexpr int kInterviewPages = 20;

// range(0): rows of the survey; range(1): 1 through the document with the
// journal, 0 on the survey alone (check the page, move on).
void BM_NextPage(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "pxview_bench_journal";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "dont_delete");
  std::filesystem::create_directories(root / "PX_WORK");
  px::MemorySettingsStore settings;
  px::SetSettingsStore(&settings);
  settings.WriteString(px::kSectionData, px::kKeyWorkRoot, px::Utf8ToUtf16(root.string() + "/"));
  const int pages = static_cast<int>(state.range(0) / 6);
  const bool journal = state.range(1) == 1;
  px::MessageRecorder messages;
  const std::filesystem::path survey_file = px::bench::WriteQuestionSurvey(pages);
  const std::u16string survey = px::Utf8ToUtf16(survey_file.string());
  px::CPXViewDoc document;
  if (!document.OnOpenDocument(survey) || document.GetPageCount() != pages) state.SkipWithError("survey did not load");
  px::CItemPage* page = document.GetCurrentPage();
  // The survey file just written must not ride on the first journal's flush.
  ::sync();
  int step = 0;
  uintmax_t journal_bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    px::bench::AnswerFirstOption(page);
    if (++step == kInterviewPages) {
      // The interview is long enough: a fresh one.
      step = 0;
      std::error_code ec;
      journal_bytes = std::filesystem::file_size(root / "PX_WORK" / "interview.journal", ec);
      document.Cancel();
      document.OnOpenDocument(survey);
      page = document.GetCurrentPage();
    }
    state.ResumeTiming();
    bool moved = journal ? document.Next() : px::AcceptPage(*page) && document.GetSurvey()->NextPage() != nullptr;
    page = journal ? document.GetCurrentPage() : document.GetSurvey()->GetCurrentPage();
    if (!moved) state.SkipWithError("Next did not move");
  }
  if (journal) state.counters["journal_bytes"] = static_cast<double>(journal_bytes);
  px::SetSettingsStore(nullptr);
  std::filesystem::remove_all(root);
  std::filesystem::remove(survey_file);
}
BENCHMARK(BM_NextPage)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"rows", "journal"})
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
