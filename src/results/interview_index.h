// Which interviews a dataset holds already. The same interview often comes
// in several files (a collected file and its backup, a file given twice);
// two different interviews may share keys and member id (two devices that
// both wrote UNDEF_1, a counter that restarted with a new upload file). The
// index keeps one entry per interview in a temporary SQLite database on
// disk, so memory does not grow with the number of files or interviews; a
// fixed filter of 1 MB in memory spares the look-up for keys never seen.
#ifndef PXVIEW_RESULTS_INTERVIEW_INDEX_H_
#define PXVIEW_RESULTS_INTERVIEW_INDEX_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"
#include "results/sqlite_db.h"
#include "results/upload_interviews.h"

namespace px {

// Two 64-bit hashes over everything an interview recorded (times and value
// records in order): equal fingerprints, the same interview.
struct InterviewFingerprint {
  uint64_t a = 0;
  uint64_t b = 0;
};
InterviewFingerprint FingerprintOf(const UploadInterview& interview);

class InterviewIndex {
 public:
  struct Seen {
    int variant = 0;
    std::u16string file;
    std::u16string start;  // aufrufzeit as written
  };
  struct Verdict {
    enum Kind { kNew, kDuplicate, kConflict };
    Kind kind = kNew;
    int variant = 1;          // the interview's variant (kDuplicate: the one it repeats)
    std::vector<Seen> others;  // kDuplicate: the entry repeated; kConflict: the different ones seen before
  };

  Status Open();
  // Files are named once and referred to by number.
  Status AddFile(const std::u16string& path, int* id);
  // Looks `interview` (read from file `file_id`) up and, when it is new or a
  // further variant, enters it.
  Status See(const UploadInterview& interview, int file_id, Verdict* verdict);

 private:
  static constexpr size_t kFilterWords = 1 << 17;  // 2^23 bits

  // Finds the entries under the keys: a repeat, further variants, or none.
  Status Look(const UploadInterview& interview, int64_t key_hash, const InterviewFingerprint& fp, Verdict* verdict);
  Status Insert(const UploadInterview& interview, int64_t key_hash, const InterviewFingerprint& fp, int file_id,
                int variant);

  SqliteDb db_;
  SqliteStatement add_file_, find_, insert_;
  // A bit per hash of the keys, set for every key entered: a clear bit
  // means the keys were never seen.
  std::unique_ptr<uint64_t[]> filter_ = std::make_unique<uint64_t[]>(kFilterWords);
};

}  // namespace px

#endif  // PXVIEW_RESULTS_INTERVIEW_INDEX_H_
