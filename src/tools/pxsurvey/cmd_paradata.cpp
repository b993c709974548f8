// pxsurvey paradata PATH... [--format csv|json] [--speeding SECONDS]: one row
// per interview from paradata logs, for the supervisors who check the fieldwork.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "results/dataset_csv.h"
#include "results/dataset_json.h"
#include "results/paradata_summary.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/print_status.h"

namespace pxsurvey {
namespace {

constexpr char kUsageLine[] = "usage: pxsurvey paradata PATH... [--format csv|json] [--speeding SECONDS]\n";

// A number of seconds above 0; false for anything else.
bool ParseSeconds(const std::string& text, double* seconds) {
  if (text.empty() || text.size() > 20) return false;
  char* end = nullptr;
  *seconds = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan", so isfinite is needed beside the range; "12s" leaves end on
  // the s and is refused. The number is stored even when it is refused, so a caller may use it
  // only after true.
  return *end == '\0' && std::isfinite(*seconds) && *seconds > 0;
}

int Paradata(const std::vector<std::string>& args) {
  std::vector<std::filesystem::path> paths;
  std::string format = "csv";
  std::optional<double> speeding;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    double seconds = 0;
    // A value that does not fit makes its branch fail without moving i, so "--format xml" or a
    // trailing "--speeding" drops to the last branch and prints the usage line. The index moves
    // past a value only once it is accepted.
    if (!options_ended && arg == "--format" && has_value && (args[i + 1] == "csv" || args[i + 1] == "json")) {
      format = args[++i];
    } else if (!options_ended && arg == "--speeding" && has_value && ParseSeconds(args[i + 1], &seconds)) {
      speeding = seconds;
      ++i;
    } else if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!arg.empty() && (options_ended || arg[0] != '-')) {
      paths.emplace_back(arg);
    } else {
      std::fprintf(stderr, "%s", kUsageLine);
      return kUsage;
    }
  }
  if (paths.empty()) {
    std::fprintf(stderr, "%s", kUsageLine);
    return kUsage;
  }
  bool all_read = true;
  // Serves both the search for log files and the reading of them: it reports the problem and
  // returns, leaving only all_read to remember it for the exit code.
  const auto unreadable = [&](const px::Status& status) {
    all_read = false;
    PrintStatus("paradata", status);
  };
  std::unique_ptr<px::DatasetWriter> writer;
  if (format == "csv") {
    writer = std::make_unique<px::DatasetCsvWriter>(std::cout, false);
  } else {
    writer = std::make_unique<px::DatasetJsonWriter>(std::cout);
  }
  px::Status written = writer->Begin(px::ParadataColumns(), -1);
  px::SummarizeParadataFiles(
      px::ParadataFilesIn(paths, unreadable),
      [&](const px::ParadataSummary& summary) {
        // The first failed write sticks: later summaries are no longer written, and the status
        // printed below is that of the first failure.
        if (written.ok()) written = writer->Row(px::ParadataRow(summary, speeding));
      },
      unreadable);
  if (written.ok()) written = writer->Finish();
  if (!written.ok()) {
    PrintStatus("paradata", written);
    return kFailed;
  }
  // A failed write has already returned 1, so it outranks unreadable input, which gives 2 even
  // though the rows of the other files were written.
  return all_read ? kSuccess : kUsage;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(paradata, "paradata", "PATH... [--format csv|json] [--speeding SECONDS]",
                 "one row per interview from paradata logs (files, or folders of .jsonl files): duration, pages, "
                 "time per page, backs, refusals, answer changes, resumes, distance; --speeding flags a median "
                 "time per page below SECONDS; a damaged file is named with its line and the others still read",
                 pxsurvey::Paradata);
