// The rescan that rebuilds the upload file's bookkeeping record from the file,
// and the check of a record against the file, on any file content. The value
// table starts where a file the program created has it: at the second
// "SURVEY_VALUE_TABLE" (the first belongs to the selection lines).
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "results/file_ops.h"
#include "results/upload_info.h"
#include "results/upload_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = px::fuzz::Bytes(data, size);
  px::UploadInfo info;
  info.path = px::fuzz::Scratch().Write("upload.txt", bytes).string();
  constexpr std::string_view kName = "SURVEY_VALUE_TABLE";
  size_t first = bytes.find(kName);
  size_t table = first == std::string_view::npos ? first : bytes.find(kName, first + 1);
  if (table == std::string_view::npos) table = first == std::string_view::npos ? 0 : first;
  info.value_table_offset = static_cast<int32_t>(table);
  // Member ids of one device; the prefix only shapes which ids count.
  if (px::RescanUpload(px::RealFileOps(), "PX", &info)) px::UploadMatchesInfo(px::RealFileOps(), info);
  return 0;
}
