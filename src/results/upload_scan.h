// Checking the upload file against its UploadInfo, and rebuilding the
// UploadInfo from the file when they disagree.
#ifndef PXVIEW_RESULTS_UPLOAD_SCAN_H_
#define PXVIEW_RESULTS_UPLOAD_SCAN_H_

#include <string_view>

#include "results/file_ops.h"
#include "results/upload_info.h"

namespace px {

// True when every field of the record agrees with the file at its path: the
// stored length, both section headers at the stored offsets, their count lines
// holding the stored counts and ending where the stored record offsets say,
// and a counter no smaller than the number of time records. Reads only the
// headers and count lines.
bool UploadMatchesInfo(FileOps& ops, const UploadInfo& info);

// Rebuilds `info` from the file at its path, keeping the path and the value
// table offset: walks the value records and the time records (of any length,
// reading the file piece by piece) and requires the time records to end at the
// end of the file. The sequence counter becomes the largest of its stored
// value, the number of time records and the highest counter of a member id
// "<member_prefix><digits>" in the time records, so no member id repeats
// within the file. False (and `info` unchanged) when the file cannot be walked.
bool RescanUpload(FileOps& ops, const std::string& member_prefix, UploadInfo* info);
// The same for the file at `path` (native) instead of the record's path.
bool RescanUploadAt(FileOps& ops, const std::string& path, const std::string& member_prefix, UploadInfo* info);

// Finds where the value section's header starts in the upload file at `path`
// (native), for a file whose record is lost. False when it has none.
bool LocateValueTable(FileOps& ops, const std::string& path, int32_t* offset);

// The decimal number a count line starts with (leading blanks and a sign
// allowed, as the C library reads it); 0 when there is none.
long long LeadingNumber(std::string_view bytes);

}  // namespace px

#endif  // PXVIEW_RESULTS_UPLOAD_SCAN_H_
