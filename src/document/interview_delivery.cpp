/*
 * Records in the journal which upload file is about to be renamed into place, and later uses that
 * mark and the file's presence to decide whether the interview was delivered.
 */
#include "document/interview_delivery.h"

#include <sys/stat.h>

#include "device/work_folders.h"
#include "platform/files.h"
#include "platform/text.h"

namespace px {
namespace {

// Changes the mark by reading the whole journal and writing it back, so its other records survive;
// a missing or damaged journal is left as it is.
bool RewriteDelivery(const std::u16string& work_root, const std::u16string& delivery) {
  InterviewJournal journal;
  std::u16string problem;
  const std::filesystem::path path = JournalPath(work_root);
  if (ReadJournal(path, &journal, &problem) != JournalState::kRead) return false;
  journal.delivery = delivery;
  return WriteJournal(path, journal);
}

}  // namespace

bool MarkJournalDelivering(const std::u16string& work_root, const std::string& temp_name) {
  return !work_root.empty() && RewriteDelivery(work_root, Utf8ToUtf16(temp_name));
}

void UnmarkJournalDelivering(const std::u16string& work_root) {
  if (!work_root.empty()) RewriteDelivery(work_root, u"");
}

bool JournalDelivered(const std::u16string& work_root, InterviewJournal* journal) {
  if (journal->delivery.empty()) return false;
  const std::filesystem::path upload = PathFromText(UploadFilePath(work_root));
  const std::filesystem::path name = PathFromText(journal->delivery);
  if (name.has_parent_path() || !IsTempOf(name, upload)) return true;
  const std::filesystem::path file = upload.parent_path() / name;
  struct stat st;
  // lstat does not follow links, so a link under this name is not taken for the waiting upload
  // file.
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  // Not delivered: the mark goes first, so a kill in between leaves an
  // unmarked journal and a leftover file, which the next save removes.
  journal->delivery.clear();
  // When this write fails the file stays, so the mark on disk still finds it and a later check
  // decides the same.
  if (!WriteJournal(JournalPath(work_root), *journal)) return false;
  RemoveFile(file);
  return false;
}

}  // namespace px
