// Opening a generated survey of 5,000 and 20,000 rows: child rows are found
// through an index, so the time grows with the row count, not its square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/message.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace {

// Questions of six rows each: the node, its naming text and four options.
std::filesystem::path WriteSurvey(int rows) {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pxview_bench_" + std::to_string(rows) + ".csv");
  std::ofstream out(path, std::ios::binary);
  out << "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;P;MIN;MAX;PAGE;DECISION\r\n";
  out << "C1;S1;L7;HEAD;Bench;;;;;;;;\r\n";
  int node = 1;
  for (int written = 1; written + 6 <= rows; written += 6) {
    int page = node++;
    out << "C1;S1;N" << page << ";L0;Frage " << page << ";;" << page << ";1;4;;;2;5\r\n";
    out << "C1;S1;N" << node++ << ";N" << page << ";Q" << page << ";T;0;;;;;;\r\n";
    for (int o = 1; o <= 4; ++o) {
      out << "C1;S1;N" << node++ << ";N" << page << ";Antwort " << o << ";O;" << o << ";;;1;1;;\r\n";
    }
  }
  return path;
}

void BM_SurveyOpen(benchmark::State& state) {
  std::filesystem::path path = WriteSurvey(static_cast<int>(state.range(0)));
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
