// pxsurvey dataset's work on many upload files: 1,000 files of 100
// interviews (about 52 MB) merged into one CSV dataset. Megabytes of upload
// files per second, and the peak resident memory of the process, which must
// not grow with the number of files (compare 100 and 1,000 files; the
// smaller run comes first, so a growing peak would show in the larger).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "results/dataset_build.h"
#include "results/dataset_csv.h"
#include "testing/temp_folder.h"
#include "testing/upload_text.h"

namespace {

constexpr int kFiles = 1000;
constexpr int kInterviews = 100;

// A question of 5 options, 6 checkboxes, 4 numbers and 4 texts: 19 variables.
px::DatasetSchema Schema() {
  px::DatasetSchema s;
  auto column = [](const std::string& name, px::ColumnType type) {
    px::DatasetColumn c;
    c.name = std::u16string(name.begin(), name.end());
    c.question = u"Question " + c.name;
    c.type = type;
    c.answer = true;
    return c;
  };
  int options = s.AddColumn(column("q1", px::ColumnType::kInteger), 0);
  for (int o = 0; o < 5; ++o) s.AddSource(u"N1" + std::u16string(1, u'0' + o), {options, px::AnswerSource::kCode, o + 1});
  for (int i = 0; i < 6; ++i) {
    s.AddSource(u"N2" + std::u16string(1, u'0' + i),
                {s.AddColumn(column("box" + std::to_string(i), px::ColumnType::kInteger), 1), px::AnswerSource::kFlag, 0});
  }
  for (int i = 0; i < 4; ++i) {
    s.AddSource(u"N3" + std::u16string(1, u'0' + i),
                {s.AddColumn(column("num" + std::to_string(i), px::ColumnType::kInteger), 2), px::AnswerSource::kValue, 0});
    s.AddSource(u"N4" + std::u16string(1, u'0' + i),
                {s.AddColumn(column("text" + std::to_string(i), px::ColumnType::kText), 3), px::AnswerSource::kValue, 0});
  }
  return s;
}

// The files, written once: every device its own file, so no interview repeats.
const std::vector<std::filesystem::path>& Files(px::testing::TempFolder& folder) {
  static std::vector<std::filesystem::path> files;
  if (!files.empty()) return files;
  for (int f = 0; f < kFiles; ++f) {
    const std::string device = "DEV" + std::to_string(f);
    std::vector<px::testing::UploadParticipation> participations;
    for (int i = 1; i <= kInterviews; ++i) {
      px::testing::UploadParticipation p;
      p.member = device + "_" + std::to_string(i);
      p.start = std::to_string(1765000000000LL + f * 1000000LL + i * 1000);
      p.values.push_back({"N1" + std::to_string(i % 5), "1"});
      for (int b = 0; b < 6; b += 2) p.values.push_back({"N2" + std::to_string(b), "1"});
      for (int n = 0; n < 4; ++n) p.values.push_back({"N3" + std::to_string(n), std::to_string(i * 7 + n)});
      for (int t = 0; t < 4; ++t) {
        p.values.push_back({"N4" + std::to_string(t), "Antwort Nummer " + std::to_string(i) + " mit Gr&#252;&#223;en"});
      }
      participations.push_back(p);
    }
    files.push_back(folder.Write(device + ".txt", px::testing::UploadText(participations, device)));
  }
  return files;
}

// Counts what it is given and keeps nothing.
class CountingBuffer : public std::streambuf {
 public:
  size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<size_t>(n);
    return n;
  }
  int overflow(int c) override {
    ++bytes;
    return c;
  }
};

void BM_DatasetFromUploadFiles(benchmark::State& state) {
  static px::testing::TempFolder folder;
  const auto& all = Files(folder);
  const std::vector<std::filesystem::path> files(all.begin(), all.begin() + state.range(0));
  uint64_t input = 0;
  for (const auto& f : files) input += std::filesystem::file_size(f);
  const px::DatasetSchema schema = Schema();
  px::DatasetSummary summary;
  for (auto _ : state) {
    CountingBuffer buffer;
    std::ostream out(&buffer);
    px::DatasetCsvWriter writer(out, false);
    if (!px::BuildDataset(schema, files, writer, {}, &summary).ok()) state.SkipWithError("failed");
    benchmark::DoNotOptimize(buffer.bytes);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["rows"] = static_cast<double>(summary.rows);
  state.counters["input_MB"] = static_cast<double>(input) / 1e6;
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input));
}
BENCHMARK(BM_DatasetFromUploadFiles)->Arg(100)->Arg(kFiles)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
