// The passes over a survey table's rows between reading it and building the
// pages: the parent index and the row order, on 1 to 8 threads (the
// argument), for the demo's layout of 200,000 rows, sorted as written and
// shuffled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "generated_survey.h"
#include "platform/work_pieces.h"
#include "survey/csv_table.h"
#include "survey/row_index.h"
#include "survey/survey_rows.h"

namespace {

constexpr int kRows = 200000;

// The demo layout's bytes, its data rows shuffled when `shuffled`.
const std::string& DemoLayout(bool shuffled) {
  static const std::string sorted = [] {
    std::ostringstream out;
    px::bench::WriteDemoLayoutSurvey(out, kRows);
    return out.str();
  }();
  static const std::string mixed = [] {
    std::istringstream in(sorted);
    std::string header;
    std::string line;
    std::getline(in, header);
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    std::shuffle(lines.begin(), lines.end(), std::mt19937(29));
    std::string bytes = header + "\n";
    for (const std::string& each : lines) bytes += each + "\n";
    return bytes;
  }();
  return shuffled ? mixed : sorted;
}

void OpenTable(px::CCsvTable* table, bool shuffled) {
  const std::string& bytes = DemoLayout(shuffled);
  if (!table->OpenMemory(bytes.data(), bytes.size()).ok()) std::abort();
}

void BM_ParentIndex(benchmark::State& state) {
  px::SetWorkThreadLimit(static_cast<int>(state.range(0)));
  px::CCsvTable table;
  OpenTable(&table, false);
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
BENCHMARK(BM_ParentIndex)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// Sorting a sorted table is the check that it is sorted.
void SortRows(benchmark::State& state, bool shuffled) {
  px::SetWorkThreadLimit(static_cast<int>(state.range(0)));
  px::CCsvTable table;
  for (auto _ : state) {
    state.PauseTiming();
    OpenTable(&table, shuffled);
    state.ResumeTiming();
    table.SortRows(table.FindColumn("NODE_ID"));
  }
  px::SetWorkThreadLimit(0);
}

void BM_SortRowsSorted(benchmark::State& state) { SortRows(state, false); }
BENCHMARK(BM_SortRowsSorted)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SortRowsShuffled(benchmark::State& state) { SortRows(state, true); }
BENCHMARK(BM_SortRowsShuffled)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
