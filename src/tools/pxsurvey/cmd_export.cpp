// pxsurvey export: prints the two tables of an upload file.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/input_file.h"
#include "platform/text.h"
#include "results/upload_reader.h"
#include "tools/pxsurvey/command.h"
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
  // Checked whole first, so a damaged file prints nothing; then written while
  // read again, so memory does not grow with the file. The stream keeps the
  // file it opened, also when the program replaces it meanwhile.
  px::Status checked = px::ReadUploadTables(in, static_cast<px::UploadVisitor*>(nullptr));
  if (!checked.ok()) {
    PrintStatus("export", checked.InFile(px::TextFromPath(path)));
    return kUsage;
  }
  in.clear();
  in.seekg(0);
  px::UploadWriter writer(format == "csv" ? px::UploadFormat::kCsv : px::UploadFormat::kJson,
                          [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  px::Status written = px::ReadUploadTables(in, &writer);
  if (!written.ok()) {
    PrintStatus("export", written.InFile(px::TextFromPath(path)));
    return kFailed;
  }
  writer.Finish();
  return kSuccess;
}

}  // namespace

PXSURVEY_COMMAND(export_tables, "export", "UPLOAD [--format csv|json]",
                 "prints the value and time tables of an upload file, one row per record", RunExport);

}  // namespace pxsurvey
