// A survey file's fingerprint, taken when it opens: the file read a buffer at
// a time and hashed (XXH3), against the comparison of a journal's fingerprint
// in the earlier form (FNV-1a, a byte at a time), which a journal from before
// an update needs once. The demo's layout of 10,000 and 200,000 rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "document/survey_fingerprint.h"
#include "generated_survey.h"

namespace {

void BM_SurveyFingerprint(benchmark::State& state) {
  const std::filesystem::path path = px::bench::WriteDemoLayoutSurvey(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(px::SurveyFingerprint(path));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SurveyFingerprint)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_EarlierFormCompared(benchmark::State& state) {
  const std::filesystem::path path = px::bench::WriteDemoLayoutSurvey(static_cast<int>(state.range(0)));
  const std::u16string now = px::SurveyFingerprint(path);
  // Of the same size, so the file is hashed in that form to tell.
  const std::u16string kept = now.substr(0, now.find(u':')) + u":0000000000000000";
  for (auto _ : state) benchmark::DoNotOptimize(px::SurveyFileUnchanged(kept, now, path));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_EarlierFormCompared)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
