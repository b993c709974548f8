// UploadInfo: the bookkeeping record of the upload file, kept in the settings as
// the 292-byte block "UPLOAD_INFO" of section "DATA". It says where the two
// table sections and their records lie, so a check reads only the headers.
#ifndef PXVIEW_RESULTS_UPLOAD_INFO_H_
#define PXVIEW_RESULTS_UPLOAD_INFO_H_

#include <cstdint>
#include <string>

#include "platform/settings_store.h"

namespace px {

struct UploadInfo {
  int32_t file_size = 0;             // expected length of the upload file
  int32_t value_table_offset = 0;    // start of the value section's "SURVEY_VALUE_TABLE" line
  int32_t time_table_offset = 0;     // start of the time section's "teilnahmezeit" line
  int32_t value_records_offset = 0;  // first byte after the value count line
  int32_t time_records_offset = 0;   // first byte after the time count line
  int32_t time_record_count = 0;
  int32_t value_record_count = 0;
  int32_t sequence_counter = 0;      // member ids handed out for this file
  std::string path;                  // upload file path, ANSI bytes, at most kMaxPathBytes

  bool operator==(const UploadInfo& other) const;
};

// Stored size of the record and of its NUL-terminated path field.
constexpr size_t kUploadInfoSize = 292;
constexpr size_t kUploadInfoPathField = 260;
constexpr size_t kMaxPathBytes = kUploadInfoPathField - 1;

// The native form of a path stored in the record (stored in the ANSI code
// page): the path the file is opened by.
std::string NativePathFromAnsi(const std::string& ansi_path);

// The stored form: eight signed 32-bit little-endian integers, then the path
// NUL-padded to 260 bytes. The path must fit (at most kMaxPathBytes).
Bytes EncodeUploadInfo(const UploadInfo& info);

// Reads a stored record; false unless `bytes` is exactly 292 bytes long. The
// path ends at the first NUL of its field.
bool DecodeUploadInfo(const Bytes& bytes, UploadInfo* info);

}  // namespace px

#endif  // PXVIEW_RESULTS_UPLOAD_INFO_H_
