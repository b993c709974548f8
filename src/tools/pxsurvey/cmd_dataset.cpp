// pxsurvey dataset SURVEY UPLOAD... [--out FILE] [--format csv|dta|sav|sqlite]
// [--long]: many upload files into one labelled dataset, a row per interview.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "document/dataset_survey.h"
#include "document/document.h"
#include "platform/files.h"
#include "platform/text.h"
#include "results/dataset_build.h"
#include "results/dataset_csv.h"
#include "results/dataset_readstat.h"
#include "results/dataset_sqlite.h"
#include "results/paradata_join.h"
#include "results/paradata_summary.h"
#include "survey/umfrage.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/print_status.h"
#include "tools/pxsurvey/progress_bar.h"
#include "tools/pxsurvey/survey_loading.h"

namespace pxsurvey {
namespace {

namespace fs = std::filesystem;

constexpr char kUsageLine[] =
    "usage: pxsurvey dataset SURVEY UPLOAD... [--out FILE] [--format csv|dta|sav|sqlite] [--long] "
    "[--paradata PATH]...\n";

struct Arguments {
  std::string survey;
  std::vector<fs::path> uploads;
  std::string out;
  std::string format;
  bool long_form = false;
  std::vector<fs::path> paradata;  // paradata files or folders to join
};

// The format an output name asks for by its extension, "" for none known.
std::string FormatOfName(const std::string& out) {
  std::string ext = px::Utf16ToUtf8(px::TextFromPath(fs::path(out).extension()));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".csv") return "csv";
  if (ext == ".dta") return "dta";
  if (ext == ".sav") return "sav";
  if (ext == ".sqlite" || ext == ".sqlite3" || ext == ".db") return "sqlite";
  return "";
}

bool Parse(const std::vector<std::string>& args, Arguments* a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool has_value = i + 1 < args.size() && !args[i + 1].empty();
    if (arg == "--out" && has_value) {
      a->out = args[++i];
    } else if (arg == "--format" && has_value) {
      a->format = args[++i];
    } else if (arg == "--long") {
      a->long_form = true;
    } else if (arg == "--paradata" && has_value) {
      a->paradata.emplace_back(args[++i]);
    } else if (!arg.empty() && arg[0] != '-') {
      if (a->survey.empty()) {
        a->survey = arg;
      } else {
        a->uploads.emplace_back(arg);
      }
    } else {
      return false;
    }
  }
  if (a->survey.empty() || a->uploads.empty()) return false;
  if (a->format.empty()) a->format = a->out.empty() ? "csv" : FormatOfName(a->out);
  if (a->format.empty()) a->format = "csv";
  if (a->format != "csv" && a->format != "dta" && a->format != "sav" && a->format != "sqlite") return false;
  if (a->long_form && a->format != "csv") return false;
  if (a->out.empty()) a->out = "dataset." + a->format;
  return true;
}

std::string Utf8(const std::u16string& text) { return px::Utf16ToUtf8(text); }

std::string Megabytes(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

void PrintSummary(const px::DatasetSummary& s, const std::string& out, size_t columns) {
  std::printf("files %d (%d damaged, left out)\n", s.files, s.damaged_files);
  std::printf("interviews read %lld\n", s.interviews_read);
  if (s.other_surveys) std::printf("interviews of other surveys left out %lld\n", s.other_surveys);
  std::printf("duplicates left out %lld\n", s.duplicates);
  std::printf("conflicts kept %lld\n", s.conflicts);
  if (s.unknown_values) std::printf("values of unknown nodes left out %lld\n", s.unknown_values);
  if (s.unmatched_groups) std::printf("interviews without time record %lld\n", s.unmatched_groups);
  std::printf("written %s: %lld interviews, %zu variables\n", out.c_str(), s.rows, columns);
}

int RunDataset(const std::vector<std::string>& args) {
  Arguments a;
  if (!Parse(args, &a)) {
    std::fprintf(stderr, "%s", kUsageLine);
    return kUsage;
  }
  std::vector<fs::path> files;
  px::Status listed = px::ListUploadFiles(a.uploads, &files);
  if (!listed.ok()) {
    PrintStatus("dataset", listed);
    return kUsage;
  }
  px::CPXViewDoc document;
  switch (LoadSurveyFile("dataset", a.survey, &document)) {
    case LoadResult::kUnreadable: return kUsage;
    case LoadResult::kFailed: return kFailed;
    case LoadResult::kLoaded: break;
  }
  px::CUmfrage& survey = *document.GetSurvey();
  const px::DatasetSchema schema = px::DatasetSchemaOf(
      survey, px::ReadOptionValues(px::TextFromPath(a.survey), survey.GetCompanyId(), survey.GetSurveyId()));

  // Written beside its name and moved there when complete, so a failed run
  // leaves the previous dataset as it was.
  const std::string part = a.out + ".part";
  std::ofstream csv;
  std::unique_ptr<px::DatasetWriter> writer;
  px::DatasetReadStatWriter* stat_writer = nullptr;
  if (a.format == "csv") {
    csv.open(part, std::ios::binary | std::ios::trunc);
    if (!csv) {
      std::fprintf(stderr, "pxsurvey dataset: cannot write %s\n", part.c_str());
      return kFailed;
    }
    writer = std::make_unique<px::DatasetCsvWriter>(csv, a.long_form);
  } else if (a.format == "sqlite") {
    writer = std::make_unique<px::DatasetSqliteWriter>(part);
  } else {
    auto stat = std::make_unique<px::DatasetReadStatWriter>(
        a.format == "dta" ? px::StatFormat::kStata : px::StatFormat::kSpss, part);
    stat_writer = stat.get();
    writer = std::move(stat);
  }

  px::DatasetEvents events;
  events.damaged_file = [](const px::Status& status) { PrintStatus("dataset", status); };
  events.conflict = [](const std::u16string& text) { std::printf("%s\n", Utf8(text).c_str()); };
  events.note = [](const std::u16string& text) { std::fprintf(stderr, "pxsurvey dataset: %s\n", Utf8(text).c_str()); };
  if (ProgressWanted()) {
    events.progress = [](uint64_t done, uint64_t total) {
      ShowProgress(static_cast<long long>(done), static_cast<long long>(total),
                   Megabytes(done) + " of " + Megabytes(total));
    };
  }
  // The paradata logs are read first: their figures join the rows as they
  // are written.
  std::vector<px::ParadataSummary> logs;
  int damaged_logs = 0;
  const auto unreadable_log = [&](const px::Status& status) {
    ++damaged_logs;
    PrintStatus("dataset", status);
  };
  px::SummarizeParadataFiles(
      px::ParadataFilesIn(a.paradata, unreadable_log),
      [&](const px::ParadataSummary& log) { logs.push_back(log); }, unreadable_log);
  std::unique_ptr<px::ParadataJoinWriter> join;
  if (!a.paradata.empty()) join = std::make_unique<px::ParadataJoinWriter>(*writer, logs);

  px::DatasetSummary summary;
  px::Status built = px::BuildDataset(schema, files, join ? *join : *writer, events, &summary);
  const long long cut_texts = stat_writer ? stat_writer->cut_texts() : 0;
  const long long joined = join ? join->joined() : 0;
  const long long logs_unused = join ? join->logs_unused() : 0;
  join.reset();
  writer.reset();
  if (csv.is_open()) csv.close();
  std::error_code ec;
  if (built.ok()) fs::rename(part, a.out, ec);
  if (!built.ok() || ec) {
    fs::remove(part, ec);
    if (!built.ok()) {
      PrintStatus("dataset", built.file().empty() ? built.InFile(px::TextFromPath(a.out)) : built);
    } else {
      std::fprintf(stderr, "pxsurvey dataset: cannot write %s\n", a.out.c_str());
    }
    return kFailed;
  }
  PrintSummary(summary, a.out, px::DatasetColumns(schema).size());
  if (!a.paradata.empty()) {
    std::printf("paradata joined to %lld interviews (%zu logs read, %d damaged, %lld without their interview)\n",
                joined, logs.size(), damaged_logs, logs_unused);
  }
  if (cut_texts) std::printf("texts cut to the format's longest string %lld\n", cut_texts);
  bool lost = summary.damaged_files || summary.unknown_values || cut_texts || damaged_logs;
  return lost ? kFailed : kSuccess;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(dataset, "dataset",
                 "SURVEY UPLOAD... [--out FILE] [--format csv|dta|sav|sqlite] [--long] [--paradata PATH]...",
                 "merges upload files (or folders of .txt upload files) into one dataset, a row per interview "
                 "and a labelled variable per answer; each interview once, conflicts kept and reported; "
                 "--paradata joins the figures of the paradata logs (files or folders) to their interviews; "
                 "exit 1 when a file was damaged or values were left out",
                 pxsurvey::RunDataset);
