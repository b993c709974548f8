// The passes over a survey table's rows between reading it and building the
// pages: the parent index and the row order, for the demo's layout of 10,000
// to 200,000 rows (the first argument), sorted as written and shuffled, on 1
// to 8 threads (the second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "generated_survey.h"
#include "platform/work_pieces.h"
#include "survey/csv_table.h"
#include "survey/row_index.h"
#include "survey/survey_rows.h"

namespace {

// The demo layout's bytes of `rows` rows, its data rows shuffled when `shuffled`.
const std::string& DemoLayout(int rows, bool shuffled) {
  static std::map<std::pair<int, bool>, std::string> made;
  std::string& bytes = made[{rows, shuffled}];
  if (!bytes.empty()) return bytes;
  std::ostringstream out;
  px::bench::WriteDemoLayoutSurvey(out, rows);
  bytes = out.str();
  if (!shuffled) return bytes;
  std::istringstream in(bytes);
  std::string header;
  std::string line;
  std::getline(in, header);
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  std::shuffle(lines.begin(), lines.end(), std::mt19937(29));
  bytes = header + "\n";
  for (const std::string& each : lines) bytes += each + "\n";
  return bytes;
}

void OpenTable(px::CCsvTable* table, int rows, bool shuffled) {
  const std::string& bytes = DemoLayout(rows, shuffled);
  if (!table->OpenMemory(bytes.data(), bytes.size()).ok()) std::abort();
}

void BM_ParentIndex(benchmark::State& state) {
  px::SetWorkThreadLimit(static_cast<int>(state.range(1)));
  px::CCsvTable table;
  OpenTable(&table, static_cast<int>(state.range(0)), false);
  const int node = table.FindColumn("NODE_ID");
  const px::SurveyRows rows(table, table.FindColumn("COMPANY_ID"), u"PX", table.FindColumn("SURVEY_ID"), u"DEMO1");
  for (auto _ : state) {
    px::RowIndex index;
    std::vector<size_t> node_hashes;
    rows.FillParentIndex(table.FindColumn("PARENT_NODE_ID"), node, &index, &node_hashes);
    benchmark::DoNotOptimize(index.Find("L0").begin);
  }
  px::SetWorkThreadLimit(0);
}
BENCHMARK(BM_ParentIndex)
    ->ArgsProduct({{10000, 20000, 50000, 200000}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond);

// Sorting a sorted table is the check that it is sorted.
void SortRows(benchmark::State& state, bool shuffled) {
  px::SetWorkThreadLimit(static_cast<int>(state.range(1)));
  px::CCsvTable table;
  for (auto _ : state) {
    state.PauseTiming();
    OpenTable(&table, static_cast<int>(state.range(0)), shuffled);
    state.ResumeTiming();
    table.SortRows(table.FindColumn("NODE_ID"));
  }
  px::SetWorkThreadLimit(0);
}

void BM_SortRowsSorted(benchmark::State& state) { SortRows(state, false); }
BENCHMARK(BM_SortRowsSorted)->ArgsProduct({{20000, 200000}, {1, 2, 4, 8}})->Unit(benchmark::kMillisecond);

void BM_SortRowsShuffled(benchmark::State& state) { SortRows(state, true); }
BENCHMARK(BM_SortRowsShuffled)->ArgsProduct({{20000, 200000}, {1, 2, 4, 8}})->Unit(benchmark::kMillisecond);

}  // namespace
