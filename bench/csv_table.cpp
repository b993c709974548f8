// Reading a generated survey definition file of realistic shape (24 columns,
// quoted texts, ANSI bytes) with CCsvTable, then sorting it by NODE_ID as the
// page builder does.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "generated_survey.h"
#include "platform/work_pieces.h"
#include "survey/csv_table.h"

namespace {

std::filesystem::path WriteSurvey(int rows) {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pxview_bench_survey_" + std::to_string(rows) + ".csv");
  std::ofstream out(path, std::ios::binary);
  out << "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NODE_SUB_ID;"
         "NEW_LAYER;W;P;MIN;MAX;NEXTQ;PAGE;DECISION;VALUE;CODE;INPUT_ROWS;INPUT_COLS;NUMBER_BLANK;H;"
         "IMAGE_URL;TABLE_TYPE\r\n";
  for (int i = rows; i > 0; --i) {  // reverse order, so sorting has work to do
    bool top = i % 10 == 0;
    out << "7;42;N" << i << ';' << (top ? "L0" : "N" + std::to_string(i - i % 10)) << ';'
        << "\"Wie zufrieden sind Sie mit \xFC" "ber " << i << "; bitte w\xE4hlen\";"
        << (top ? "" : "O") << ';' << i % 10 << ",5;;1;0;0;0;1;0;2;5;;;0;100;10;I;;\r\n";
  }
  return path;
}

void BM_OpenSurveyFile(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::filesystem::path path = WriteSurvey(rows);
  px::CCsvTable table;
  for (auto _ : state) {
    if (!table.Open(path) || table.GetRowCount() != rows) state.SkipWithError("read failed");
    table.SortRows(table.FindColumn("NODE_ID"));
    benchmark::DoNotOptimize(table.GetField(rows - 1, 2));
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenSurveyFile)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The table alone of the survey the opening benchmark opens (the demo's
// layout, 200,000 rows): mostly short and empty fields.
void BM_OpenDemoLayoutFile(benchmark::State& state) {
  std::filesystem::path path = px::bench::WriteDemoLayoutSurvey(static_cast<int>(state.range(0)));
  px::CCsvTable table;
  for (auto _ : state) {
    if (!table.Open(path)) state.SkipWithError("read failed");
    table.SortRows(table.FindColumn("NODE_ID"));
    benchmark::DoNotOptimize(table.GetField(table.GetRowCount() - 1, 2));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenDemoLayoutFile)->Arg(200000)->Unit(benchmark::kMillisecond);

// The same table of `rows` rows read on at most `threads` threads, in
// pieces of at least `piece KiB`: where pieces start to pay decides the
// least piece (a file of two pieces is the smallest read so).
void BM_OpenDemoLayoutInPieces(benchmark::State& state) {
  std::filesystem::path path = px::bench::WriteDemoLayoutSurvey(static_cast<int>(state.range(0)));
  px::SetWorkThreadLimit(static_cast<int>(state.range(1)));
  px::CCsvTable::SetReadPieceBytes(static_cast<size_t>(state.range(2)) << 10);
  px::CCsvTable table;
  for (auto _ : state) {
    if (!table.Open(path)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(table.GetField(table.GetRowCount() - 1, 2));
  }
  px::SetWorkThreadLimit(0);
  px::CCsvTable::SetReadPieceBytes(0);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenDemoLayoutInPieces)
    ->ArgsProduct({{2000, 4000, 8000, 16000, 32000, 200000}, {1, 2, 4, 8}, {16}})
    ->ArgsProduct({{8000, 16000, 32000, 64000}, {8}, {128, 256, 384, 512}})
    ->ArgNames({"rows", "threads", "piece_KiB"})
    ->Unit(benchmark::kMicrosecond);

// A file of very many one-character rows (7.3 million make 22 MB): what a row
// costs beyond its bytes shows here. Also reports the process's peak memory.
void BM_OpenShortRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pxview_bench_short_" + std::to_string(rows) + ".csv");
  {
    std::ofstream out(path, std::ios::binary);
    out << "NODE_ID\r\n";
    for (int i = 0; i < rows; ++i) out << static_cast<char>('a' + i % 26) << "\r\n";
  }
  px::CCsvTable table;
  for (auto _ : state) {
    if (!table.Open(path) || table.GetRowCount() != rows) state.SkipWithError("read failed");
    table.SortRows(0);
    benchmark::DoNotOptimize(table.GetField(rows - 1, 0));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
  state.SetItemsProcessed(state.iterations() * rows);
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenShortRows)->Arg(730000)->Arg(7300000)->Unit(benchmark::kMillisecond);

}  // namespace
