// CUploadFile: the short-lived object through which the upload file is opened,
// created and appended to. The upload file lies at work root + "dont_delete/
// upload.txt"; its UploadInfo lives in the settings ("UPLOAD_INFO").
//
// An append never changes the upload file in place: the new file is written
// completely beside it, flushed to the disk and then put in its place with one
// atomic rename, and only then is UPLOAD_INFO written. A crash at any moment
// leaves the complete old or the complete new file; a stale UPLOAD_INFO is
// repaired by the rescan on the next open.
#ifndef PXVIEW_RESULTS_UPLOAD_FILE_H_
#define PXVIEW_RESULTS_UPLOAD_FILE_H_

#include <functional>
#include <string>

#include "results/file_ops.h"
#include "results/participation.h"
#include "results/upload_info.h"

namespace px {

// What an interview hands to the upload file when it is saved.
struct Interview {
  std::u16string survey_id;
  std::u16string company_id;
  std::u16string survey_name;  // key of its counter in section "SURVEY"
  FileTime start = 0;
  FileTime end = 0;
  ValueRecords values;         // in the order collected
};

// Told the name of the temporary file (in the upload folder) that is about to
// replace the upload file with the interview in it; true when the teller kept
// it. While that file is still there, the interview was not delivered.
using DeliveryMark = std::function<bool(const std::string& temp_name)>;

class CUploadFile {
 public:
  // Reads the work root; when none is set, shows "Please notify the Admin!"
  // and requests the main window to close. Creates the work folder.
  explicit CUploadFile(FileOps& ops = RealFileOps());

  // Takes over the stored UPLOAD_INFO (exactly 292 bytes) when it describes
  // the current work root's upload file, and validates. Without such a record
  // (settings reset, work root changed) the file wins: the record is rebuilt
  // from the file at the current work root, when there is one that can be
  // walked, and stored.
  bool OpenUploadFile();
  // Creates a fresh upload file from the template for the current device id;
  // fails when one exists. Always clears the "SURVEY" counters at the end.
  bool CreateUploadFile();
  // Checks every field of the UploadInfo against the file; on any mismatch
  // rebuilds it from the file as for a lost record, and clears it when that
  // fails too.
  bool ValidateUploadFile();
  // Rebuilds the UploadInfo from the file and stores it; the sequence counter
  // never goes down and stays past every member id of this device in the file.
  bool RescanUploadFile();
  void ClearUploadInfo();

  // The member id the next saved interview will get; empty without a valid
  // upload file. Stores nothing.
  std::u16string PreviewMemberId();

  // Saves one interview as the newest participation; creates a fresh upload
  // file first when there is none (it was collected). The new file is written
  // beside the old one and must read back as its record says before it takes
  // the old one's place; `mark`, when given, learns its name just before. True
  // once the interview is in the file, even when UPLOAD_INFO could not be
  // written (the next open rebuilds it). On failure the previous upload file
  // and UPLOAD_INFO stay in force; the new file stays only when `mark` kept its
  // name. Removes what killed saves left beside the upload file.
  bool AppendParticipation(const Interview& interview, const DeliveryMark& mark = {});

  // The member id of the newest interview in the file.
  std::u16string LastMemberId() const;

  const UploadInfo& info() const { return info_; }

 private:
  bool WriteInfo();
  // Without a usable record: finds the value table in the current work
  // root's file and rescans from there; only the counter is kept.
  bool RebuildFromFile();
  // Writes the new upload file into a temporary file beside `path` (named in
  // `temp`): the old one with the new records inserted after both count lines.
  bool WriteAppended(const std::string& path, const UploadInfo& next, const std::string& values,
                     const std::string& time_record, std::string* temp);
  // Whether the file at `temp` walks as an upload file described by `next`.
  bool ReadsBack(const std::string& temp, const UploadInfo& next);
  // Puts a durable copy of the upload file at the backup path.
  void RefreshBackup();

  FileOps& ops_;
  std::u16string work_root_;
  UploadInfo info_;
};

}  // namespace px

#endif  // PXVIEW_RESULTS_UPLOAD_FILE_H_
