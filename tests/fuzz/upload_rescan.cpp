// The rescan that rebuilds the upload file's bookkeeping record from the file,
// and the check of a record against the file, on any file content. The value
// table is looked up in the file as the program does when its record is lost.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "results/file_ops.h"
#include "results/upload_info.h"
#include "results/upload_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = px::fuzz::Bytes(data, size);
  px::UploadInfo info;
  info.path = px::fuzz::Scratch().Write("upload.txt", bytes).string();
  px::FileOps& ops = px::RealFileOps();
  if (!px::LocateValueTable(ops, info.path, &info.value_table_offset)) return 0;
  if (px::RescanUpload(ops, "UNDEF_", &info)) px::UploadMatchesInfo(ops, info);
  return 0;
}
