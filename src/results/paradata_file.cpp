#include "results/paradata_file.h"

#include <cstdio>
#include <ctime>

#include "device/media_files.h"
#include "device/work_folders.h"
#include "platform/files.h"
#include "platform/text.h"

namespace px {
namespace {

constexpr char16_t kExtension[] = u".jsonl";

// The name without its extension.
std::u16string FileBase(const ParadataHeader& header) {
  const int64_t ms = header.start;
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  std::tm parts{};
  char start[80] = "";
  if (gmtime_r(&seconds, &parts)) {
    std::snprintf(start, sizeof start, "%04d%02d%02dT%02d%02d%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  }
  const std::u16string who =
      header.member.empty() ? SafeFileNamePart(header.device) + u"_cancelled" : SafeFileNamePart(header.member);
  return who + u"_" + Utf8ToUtf16(start);
}

}  // namespace

std::u16string ParadataFileName(const ParadataHeader& header) { return FileBase(header) + kExtension; }

std::filesystem::path WriteParadataFile(const std::u16string& work_root, const ParadataHeader& header,
                                        std::string_view event_lines) {
  const std::filesystem::path upload_folder = PathFromText(UploadFolderPath(work_root));
  const std::filesystem::path folder = PathFromText(ParadataFolderPath(work_root));
  if (CreateFolder(upload_folder) == CreateFolderResult::kFailed ||
      CreateFolder(folder) == CreateFolderResult::kFailed) {
    return {};
  }
  const std::u16string base = FileBase(header);
  std::filesystem::path path = folder / PathFromText(base + kExtension);
  for (int n = 2; PathExists(path); ++n) {
    path = folder / PathFromText(base + u"_" + Utf8ToUtf16(std::to_string(n)) + kExtension);
  }
  std::string text = ParadataHeaderLine(header);
  text += event_lines;
  return WriteFileAtomic(path, text) ? path : std::filesystem::path();
}

}  // namespace px
