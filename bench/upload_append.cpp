// Appending to, validating and rescanning an upload file that already holds
// 10,000 interviews of five answers each.

// gcc 12 takes the strings moved into a CNameValue by emplace_back for
// uninitialised (a known false alarm of -Wmaybe-uninitialized in its string
// header), which -Werror turns into a failed build.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "device/settings_keys.h"
#include "platform/text.h"
#include "results/upload_file.h"
#include "results/upload_template.h"

namespace px {
namespace {

namespace fs = std::filesystem;

constexpr int kInterviews = 10000;

Interview Answers(int n) {
  Interview interview{u"S1", u"C1", u"Brand", UnixMillisToFileTime(1282651200000LL + n), 0, {}};
  interview.end = interview.start + 95500 * 10000LL;
  for (int q = 0; q < 5; ++q) interview.values.emplace_back(Format(u"10%i", q), Format(u"answer %i", n));
  return interview;
}

// A work root with an upload file of kInterviews interviews, written directly
// (appending them one by one would rewrite the file 10,000 times) and made
// known to the settings through the rescan.
class LargeUpload {
 public:
  LargeUpload() {
    char pattern[] = "/tmp/pxbench_XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directory(root_ / "dont_delete");
    SetSettingsStore(&settings_);
    settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(root_.string() + "/"));
    settings_.WriteString(kSectionData, kKeyDeviceId, u"00A1B2");
    CUploadFile().CreateUploadFile();

    std::u16string values, times;
    for (int n = kInterviews; n >= 1; --n) {
      Interview interview = Answers(n);
      CParticipation p{interview.survey_id, interview.company_id, MemberId(u"00A1B2", n), interview.start,
                       interview.end};
      for (const CNameValue& r : interview.values) values += FormatValueRecord(p, r);
      times += FormatTimeRecord(p);
    }
    const UploadTemplate& t = GetUploadTemplate();
    std::string head = Utf16ToAnsi(ExpandUploadTemplate(u"00A1B2"));
    size_t v = head.find(t.value_header, head.find(t.value_header.substr(0, 18)) + 1);
    std::ofstream out(root_ / "dont_delete" / "upload.txt", std::ios::binary | std::ios::trunc);
    out << head.substr(0, v) << t.value_header << kInterviews * 5 << "\r\n"
        << Utf16ToAnsi(values) << t.time_header << kInterviews << "\r\n" << Utf16ToAnsi(times);
    out.close();
    if (!CUploadFile().OpenUploadFile()) std::abort();
  }
  ~LargeUpload() {
    SetSettingsStore(nullptr);
    fs::remove_all(root_);
  }

 private:
  fs::path root_;
  MemorySettingsStore settings_;
};

void BM_AppendTo10000Interviews(benchmark::State& state) {
  LargeUpload upload;
  int n = kInterviews;
  for (auto _ : state) {
    if (!CUploadFile().AppendParticipation(Answers(++n))) state.SkipWithError("append failed");
  }
}
BENCHMARK(BM_AppendTo10000Interviews)->Unit(benchmark::kMillisecond);

void BM_Validate10000Interviews(benchmark::State& state) {
  LargeUpload upload;
  for (auto _ : state) benchmark::DoNotOptimize(CUploadFile().OpenUploadFile());
}
BENCHMARK(BM_Validate10000Interviews)->Unit(benchmark::kMicrosecond);

void BM_Rescan10000Interviews(benchmark::State& state) {
  LargeUpload upload;
  CUploadFile file;
  file.OpenUploadFile();
  for (auto _ : state) benchmark::DoNotOptimize(file.RescanUploadFile());
}
BENCHMARK(BM_Rescan10000Interviews)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace px
