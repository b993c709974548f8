// Exporting an upload file as pxsurvey export does: one pass, the CSV written
// while the file is read. Megabytes per second, and the peak resident memory
// of the process, which must not grow with the file (the smaller file comes
// first, so a growing peak would show in the larger).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input_file.h"
#include "results/upload_reader.h"

namespace {

// An upload file with `records` value records and a tenth as many time records.
std::filesystem::path WriteUpload(int records) {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pxview_bench_upload_" + std::to_string(records) + ".txt");
  std::ofstream out(path, std::ios::binary);
  out << "0\r\nSURVEY_VALUE_TABLE\r\n5\r\nSURVEY_ID\r\n10\r\nCOMPANY_ID\r\n10\r\nNODE_ID\r\n10\r\n"
         "NOTES_ID\r\n10\r\nWERT\r\n10\r\n"
      << records << "\r\n";
  for (int r = 0; r < records; ++r) {
    out << "S1\r\nC1\r\n" << 100 + r % 50 << "\r\n00A1B2_" << r / 50 << "\r\nanswer " << r << "\r\n";
  }
  const int times = records / 10;
  out << "teilnahmezeit\r\n5\r\ncompany_id\r\n10\r\nsurvey_id\r\n10\r\nmember_id\r\n10\r\naufrufzeit\r\n10\r\n"
         "dauer\r\n10\r\n"
      << times << "\r\n";
  for (int r = 0; r < times; ++r) out << "C1\r\nS1\r\n00A1B2_" << r << "\r\n1282651200000\r\n95500\r\n";
  return path;
}

void BM_UploadExport(benchmark::State& state) {
  std::filesystem::path path = WriteUpload(static_cast<int>(state.range(0)));
  size_t written = 0;
  for (auto _ : state) {
    px::InputFile in(path);
    px::UploadWriter writer(px::UploadFormat::kCsv, [&written](std::string_view text) { written += text.size(); });
    if (!px::ReadUploadTables(in, &writer).ok()) state.SkipWithError("damaged");
    writer.Finish();
  }
  benchmark::DoNotOptimize(written);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
// 4.5 MB and 121 MB: the time grows with the size, the memory does not.
BENCHMARK(BM_UploadExport)->Arg(100000)->Arg(2700000)->Unit(benchmark::kMillisecond);

}  // namespace
