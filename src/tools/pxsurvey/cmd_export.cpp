// pxsurvey export: prints the two tables of an upload file.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/input_file.h"
#include "platform/text.h"
#include "results/upload_reader.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/held_output.h"
#include "tools/pxsurvey/print_status.h"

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
  std::u16string reason = px::UnreadableFileReason(path);
  px::InputFile in(path);
  if ((!reason.empty() && px::FileSize(path) != 0) || !in) {
    std::fprintf(stderr, "pxsurvey export: cannot open %s: %s\n", path.c_str(), px::Utf16ToUtf8(reason).c_str());
    return kUsage;
  }
  // One pass over the file. What it prints counts only once the whole file
  // has been read, so a damaged file prints nothing; the stream keeps the
  // file it opened, also when the program replaces it meanwhile.
  std::fflush(stdout);
  HeldOutput held;
  std::string error;
  if (!held.Open(STDOUT_FILENO, &error)) {
    std::fprintf(stderr, "pxsurvey export: %s\n", error.c_str());
    return kFailed;
  }
  px::UploadWriter writer(format == "csv" ? px::UploadFormat::kCsv : px::UploadFormat::kJson,
                          [&held](std::string_view text) { held.Write(text); });
  px::Status read = px::ReadUploadTables(in, &writer);
  if (!read.ok()) {
    PrintStatus("export", read.InFile(px::TextFromPath(path)));
    return kUsage;
  }
  writer.Finish();
  if (!held.Commit(&error)) {
    std::fprintf(stderr, "pxsurvey export: %s\n", error.c_str());
    return kFailed;
  }
  return kSuccess;
}

}  // namespace

PXSURVEY_COMMAND(export_tables, "export", "UPLOAD [--format csv|json]",
                 "prints the value and time tables of an upload file, one row per record", RunExport);

}  // namespace pxsurvey
