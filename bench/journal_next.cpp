// Next through a generated survey of 100 question pages, without and with the
// interview journal the document rewrites on every page change. Without it,
// the steps of Next are taken on the survey itself (check the page, move on);
// with it, through the document, which adds the journal. The journal is
// written beside its final name, flushed to the disk and renamed, so the
// difference is mostly one small file's fsync; the interviewer waits for it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/document.h"
#include "device/settings_keys.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "survey/page_check.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace {

// 100 pages: a question with its naming text and four options.
std::filesystem::path WriteSurvey(const std::filesystem::path& folder) {
  std::filesystem::path path = folder / "bench100.csv";
  std::ofstream out(path, std::ios::binary);
  out << "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;P;MIN;MAX;PAGE;DECISION\r\n";
  out << "C1;S1;L7;HEAD;Bench;;;;;;;;\r\n";
  int node = 1;
  for (int p = 1; p <= 100; ++p) {
    int page = node++;
    out << "C1;S1;N" << page << ";L0;Frage " << page << ";;" << p << ";1;4;;;2;5\r\n";
    out << "C1;S1;N" << node++ << ";N" << page << ";Q" << page << ";T;0;;;;;;\r\n";
    for (int o = 1; o <= 4; ++o) out << "C1;S1;N" << node++ << ";N" << page << ";Antwort " << o << ";O;" << o << ";;;;;;\r\n";
  }
  return path;
}

// range(0): 1 with the journal, 0 without.
void BM_NextPage(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "pxview_bench_journal";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "dont_delete");
  std::filesystem::create_directories(root / "PX_WORK");
  px::MemorySettingsStore settings;
  px::SetSettingsStore(&settings);
  settings.WriteString(px::kSectionData, px::kKeyWorkRoot, px::Utf8ToUtf16(root.string() + "/"));
  const bool journal = state.range(0) == 1;
  px::MessageRecorder messages;
  const std::u16string survey = px::Utf8ToUtf16(WriteSurvey(root).string());
  px::CPXViewDoc document;
  if (!document.OnOpenDocument(survey) || document.GetPageCount() != 100) state.SkipWithError("survey did not load");
  px::CUmfrage& run = *document.GetSurvey();
  px::CItemPage* page = document.GetCurrentPage();
  int64_t runs = 0;
  for (auto _ : state) {
    bool moved = journal ? document.Next() : page && px::AcceptPage(*page) && (page = run.NextPage()) != nullptr;
    if (!moved) {
      ++runs;
      // The run has passed its last page: a fresh run, not timed.
      state.PauseTiming();
      document.OnOpenDocument(survey);
      page = document.GetCurrentPage();
      state.ResumeTiming();
    }
  }
  state.counters["runs"] = static_cast<double>(runs);
  px::SetSettingsStore(nullptr);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_NextPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
