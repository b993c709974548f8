// Random-walk interviews per second: the demo survey, and a generated survey
// of 200 question pages. Each interview reloads the survey from its kept
// project form, answers every page and moves on, as `pxsurvey walk` does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "document/survey_walk.h"
#include "generated_survey.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace {

constexpr int kRunsPerWalk = 50;

void Walk(benchmark::State& state, const std::filesystem::path& path) {
  px::MessageRecorder messages;
  px::CUmfrage survey;
  bool logic = false;
  if (!survey.Open(px::Utf8ToUtf16(path.string()), &logic)) {
    state.SkipWithError("survey did not load");
    return;
  }
  px::WalkOptions options;
  options.runs = kRunsPerWalk;
  px::WalkReport report;
  std::u16string problem;
  for (auto _ : state) {
    if (!px::WalkSurvey(survey, options, &report, &problem)) state.SkipWithError("walk failed");
    if (report.completed != kRunsPerWalk) state.SkipWithError("an interview did not complete");
    ++options.seed;
  }
  state.SetItemsProcessed(state.iterations() * kRunsPerWalk);
}

void BM_WalkDemoSurvey(benchmark::State& state) {
  Walk(state, std::filesystem::path(PX_SOURCE_DIR) / "resources" / "demo" / "Baeckerei.csv");
}
BENCHMARK(BM_WalkDemoSurvey)->Unit(benchmark::kMillisecond);

void BM_WalkGenerated200Pages(benchmark::State& state) {
  const std::filesystem::path path = px::bench::WriteQuestionSurvey(200);
  Walk(state, path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_WalkGenerated200Pages)->Unit(benchmark::kMillisecond);

}  // namespace
