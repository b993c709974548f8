// The upload-file reader of `pxsurvey export`, and the CSV and JSON forms of
// what it read. The file is read in pieces: read in small pieces of a size
// the input's length picks, it must give the same text and the same verdict.
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/fuzz_target.h"
#include "results/upload_reader.h"

namespace {

std::string ReadInPieces(std::string_view bytes, size_t piece_size) {
  std::istringstream in{std::string(bytes)};
  std::string csv;
  px::UploadWriter writer(px::UploadFormat::kCsv, [&csv](std::string_view text) { csv += text; });
  const px::Status status = px::ReadUploadTables(in, &writer, piece_size);
  writer.Finish();
  return csv + "|" + std::to_string(status.ok()) + "," + std::to_string(status.line()) + "," +
         std::to_string(status.byte());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = px::fuzz::Bytes(data, size);
  std::istringstream in{std::string(bytes)};
  px::UploadTables tables;
  if (px::ReadUploadTables(in, &tables).ok()) {
    px::UploadTablesToCsv(tables);
    px::UploadTablesToJson(tables);
  }
  if (ReadInPieces(bytes, 1 + size % 17) != ReadInPieces(bytes, px::UploadLines::kPieceSize)) std::abort();
  return 0;
}
