// The upload-file reader of `pxsurvey export`, and the CSV and JSON forms of
// what it read.
#include <sstream>
#include <string>

#include "fuzz/fuzz_target.h"
#include "results/upload_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in{std::string(px::fuzz::Bytes(data, size))};
  px::UploadTables tables;
  if (px::ReadUploadTables(in, &tables).ok()) {
    px::UploadTablesToCsv(tables);
    px::UploadTablesToJson(tables);
  }
  return 0;
}
