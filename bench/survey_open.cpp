// Opening a generated survey of 5,000 and 20,000 rows: child rows are found
// through an index, so the time grows with the row count, not its square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "generated_survey.h"
#include "platform/message.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace {

void BM_SurveyOpen(benchmark::State& state) {
  // Six rows a question.
  std::filesystem::path path = px::bench::WriteQuestionSurvey(static_cast<int>(state.range(0)) / 6);
  std::u16string file = px::Utf8ToUtf16(path.string());
  px::MessageRecorder messages;
  for (auto _ : state) {
    px::CUmfrage survey;
    bool logic = false;
    if (!survey.Open(file, &logic)) state.SkipWithError("survey did not load");
    benchmark::DoNotOptimize(survey.GetPageCount());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SurveyOpen)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
