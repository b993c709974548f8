// The paradata file of a finished interview: one per interview in the upload
// folder's "paradata" folder, where the back office collects it with the
// upload file.
#ifndef PXVIEW_RESULTS_PARADATA_FILE_H_
#define PXVIEW_RESULTS_PARADATA_FILE_H_

#include <filesystem>
#include <string>
#include <string_view>

#include "results/paradata_json.h"

namespace px {

// The file's name: the member id (for an interview that was not saved the
// device id and "cancelled"), "_", the start time as 20261216T100000Z and
// ".jsonl"; the ids made fit for a file name.
std::u16string ParadataFileName(const ParadataHeader& header);

// Writes the log into the paradata folder of `work_root` (created when
// missing) as the upload file is written, complete or not at all: under
// another name first, flushed, then renamed. A name that another log has
// already gets "_2", "_3", ... before its extension. The file's path; empty
// when it could not be written (nothing is left behind then).
// `event_lines` are the events as ParadataLog::lines gives them.
std::filesystem::path WriteParadataFile(const std::u16string& work_root, const ParadataHeader& header,
                                        std::string_view event_lines);

}  // namespace px

#endif  // PXVIEW_RESULTS_PARADATA_FILE_H_
