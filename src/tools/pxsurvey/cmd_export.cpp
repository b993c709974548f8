// pxsurvey export: prints the two tables of an upload file.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "results/upload_reader.h"
#include "tools/pxsurvey/command.h"

namespace pxsurvey {
namespace {

int RunExport(const std::vector<std::string>& args) {
  std::string path;
  std::string format = "csv";
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--format" && i + 1 < args.size()) {
      format = args[++i];
    } else if (path.empty() && args[i].rfind("--", 0) != 0) {
      path = args[i];
    } else {
      std::fprintf(stderr, "pxsurvey export: unexpected argument '%s'\n", args[i].c_str());
      return kUsage;
    }
  }
  if (path.empty() || (format != "csv" && format != "json")) {
    std::fprintf(stderr, "usage: pxsurvey export UPLOAD [--format csv|json]\n");
    return kUsage;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pxsurvey export: cannot open %s\n", path.c_str());
    return kUsage;
  }
  px::UploadTables tables;
  std::string error;
  if (!px::ReadUploadTables(in, &tables, &error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return kUsage;
  }
  std::string text = format == "csv" ? px::UploadTablesToCsv(tables) : px::UploadTablesToJson(tables);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kSuccess;
}

}  // namespace

PXSURVEY_COMMAND(export_tables, "export", "UPLOAD [--format csv|json]",
                 "prints the value and time tables of an upload file, one row per record", RunExport);

}  // namespace pxsurvey
