// Opening generated surveys as the program does (table read, sort, parent
// index, items, pages): the question layout of 5,000 and 20,000 rows, and the
// demo's layout of 10,000 and 200,000 rows, where the opening's time and
// peak memory should grow with the file and no faster.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "generated_survey.h"
#include "platform/message.h"
#include "platform/text.h"
#include "platform/work_pieces.h"
#include "survey/page_pieces.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace {

void OpenRepeatedly(benchmark::State& state, const std::filesystem::path& path) {
  std::u16string file = px::Utf8ToUtf16(path.string());
  px::MessageRecorder messages;
  for (auto _ : state) {
    px::CUmfrage survey;
    bool logic = false;
    if (!survey.Open(file, &logic)) state.SkipWithError("survey did not load");
    benchmark::DoNotOptimize(survey.GetPageCount());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}

void BM_SurveyOpen(benchmark::State& state) {
  // Six rows a question.
  OpenRepeatedly(state, px::bench::WriteQuestionSurvey(static_cast<int>(state.range(0)) / 6));
}
BENCHMARK(BM_SurveyOpen)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_DemoLayoutOpen(benchmark::State& state) {
  OpenRepeatedly(state, px::bench::WriteDemoLayoutSurvey(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DemoLayoutOpen)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The demo's layout with its pages built on at most range(1) threads, in
// pieces of at least range(2) pages: what the threshold of pieces is chosen by.
void BM_DemoLayoutOpenOnThreads(benchmark::State& state) {
  px::SetWorkThreadLimit(static_cast<int>(state.range(1)));
  px::SetMinPagesPerPiece(static_cast<int>(state.range(2)));
  OpenRepeatedly(state, px::bench::WriteDemoLayoutSurvey(static_cast<int>(state.range(0))));
  px::SetWorkThreadLimit(0);
  px::SetMinPagesPerPiece(0);
}
BENCHMARK(BM_DemoLayoutOpenOnThreads)
    ->ArgsProduct({{1000, 2000, 5000, 10000, 50000, 200000}, {1, 2, 4, 8}, {64}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
