/*
 * Packs the upload file's bookkeeping into a fixed-size block and reads it back. Encoding and
 * decoding walk the same field table, so its order is the stored layout, and equality compares the
 * encoded blocks.
 */
#include "results/upload_info.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace px {
namespace {

constexpr size_t kFieldCount = 8;

int32_t* Fields(UploadInfo* info, int index) {
  // Reordering these would make records already stored decode into the wrong fields.
  int32_t* fields[kFieldCount] = {&info->file_size,           &info->value_table_offset,
                                  &info->time_table_offset,   &info->value_records_offset,
                                  &info->time_records_offset, &info->time_record_count,
                                  &info->value_record_count,  &info->sequence_counter};
  return fields[index];
}

}  // namespace

bool UploadInfo::operator==(const UploadInfo& other) const {
  return EncodeUploadInfo(*this) == EncodeUploadInfo(other);
}

std::string NativePathFromAnsi(const std::string& ansi_path) { return Utf16ToUtf8(AnsiToUtf16(ansi_path)); }

Bytes EncodeUploadInfo(const UploadInfo& info) {
  Bytes out(kUploadInfoSize, 0);
  UploadInfo copy = info;
  for (size_t i = 0; i < kFieldCount; ++i) {
    uint32_t v = static_cast<uint32_t>(*Fields(&copy, i));
    // Lowest byte first on any host: 258 is stored as 2, 1, 0, 0.
    for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<uint8_t>(v >> (8 * b));
  }
  // At most 259 bytes are copied, so the zero fill leaves a NUL at the end; a longer path is cut.
  size_t n = std::min(info.path.size(), kMaxPathBytes);
  std::memcpy(out.data() + kFieldCount * 4, info.path.data(), n);
  return out;
}

bool DecodeUploadInfo(const Bytes& bytes, UploadInfo* info) {
  if (bytes.size() != kUploadInfoSize) return false;
  UploadInfo decoded;
  for (size_t i = 0; i < kFieldCount; ++i) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
    *Fields(&decoded, i) = static_cast<int32_t>(v);
  }
  const char* path = reinterpret_cast<const char*>(bytes.data() + kFieldCount * 4);
  // The bound keeps the read inside the block when the field holds no NUL.
  decoded.path.assign(path, strnlen(path, kUploadInfoPathField));
  *info = decoded;
  return true;
}

}  // namespace px
