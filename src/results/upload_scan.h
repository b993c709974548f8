// Checking the upload file against its UploadInfo, and rebuilding the
// UploadInfo from the file when they disagree.
#ifndef PXVIEW_RESULTS_UPLOAD_SCAN_H_
#define PXVIEW_RESULTS_UPLOAD_SCAN_H_

#include <string_view>

#include "results/file_ops.h"
#include "results/upload_info.h"

namespace px {

// Longest record (five lines with their CR LF) the rescan can walk over.
constexpr size_t kMaxScannedRecord = 4095;

// True when the file at info.path has the stored length, and both section
// headers stand at the stored offsets followed by count lines that hold the
// stored counts. Reads only the headers and count lines.
bool UploadMatchesInfo(FileOps& ops, const UploadInfo& info);

// Rebuilds `info` from the file at info.path, keeping its path and value
// table offset: walks the value records and the time records and requires the
// time records to end at the end of the file. The sequence counter becomes the
// number of time records found, so no member id repeats within the file.
// False (and `info` unchanged) when the file cannot be walked.
bool RescanUpload(FileOps& ops, UploadInfo* info);

// The decimal number a count line starts with (leading blanks and a sign
// allowed, as the C library reads it); 0 when there is none.
long long LeadingNumber(std::string_view bytes);

}  // namespace px

#endif  // PXVIEW_RESULTS_UPLOAD_SCAN_H_
