/*
 * Decides what becomes of an interview journal left in the work root. InterruptedSurveyPath names
 * the survey to open at the start; once a survey is open, OfferInterruptedInterview reads the
 * journal again, compares it with that survey and asks whether to go on. Both hand a journal that
 * is damaged, delivered or unfit to PutJournalAsideSaying, which moves it and tells the user. What
 * links the two calls is the journal on the disk, which stays in place as long as it can still be
 * continued.
 */
#include "document/interview_resume.h"

#include "device/settings_keys.h"
#include "device/work_folders.h"
#include "document/interview_paradata.h"
#include "document/interview_delivery.h"
#include "document/survey_fingerprint.h"
#include "platform/files.h"
#include "platform/input_file.h"
#include "platform/message.h"
#include "platform/text.h"
#include "results/participation.h"
#include "results/upload_reader.h"
#include "presentation/markup.h"
#include "presentation/ui_text.h"

namespace px {
namespace {

// Whether the upload file (or its backup, refreshed after each append) holds
// the interview: a crash between the append and the journal's removal must
// not save it twice. Keys and start time name it; the member id may differ
// when the back office collected the file in between.
bool InUploadFile(const std::u16string& path, const InterviewJournal& journal) {
  InputFile in(PathFromText(path));
  UploadTables tables;
  // A file that is absent or does not parse counts as not holding the interview.
  if (!in || !ReadUploadTables(in, &tables).ok()) return false;
  const UploadTable& times = tables.times;
  auto column = [&](const char16_t* name) {
    for (size_t c = 0; c < times.columns.size(); ++c) {
      if (times.columns[c] == name) return static_cast<int>(c);
    }
    return -1;
  };
  const int company = column(u"company_id");
  const int survey = column(u"survey_id");
  const int start = column(u"aufrufzeit");
  if (company < 0 || survey < 0 || start < 0) return false;
  const std::u16string start_text = AufrufzeitText(journal.start_time);
  for (const auto& row : times.rows) {
    // The length test comes first because the column indexes were found in the header and are
    // valid only for a row of the same length.
    if (static_cast<int>(row.size()) == static_cast<int>(times.columns.size()) && row[company] == journal.company_id &&
        row[survey] == journal.survey_id && row[start] == start_text) {
      return true;
    }
  }
  return false;
}

bool AlreadySaved(const InterviewJournal& journal) {
  const std::u16string root = WorkRoot();
  // The second file is read only when the first does not hold the interview.
  return InUploadFile(UploadFilePath(root), journal) ||
         InUploadFile(WorkFolderPath(root) + kUploadFileName, journal);
}

}  // namespace

std::u16string JournalMessage(uint32_t text_id, const std::u16string& first, const std::u16string& second) {
  // The markup is resolved before the texts are filled in, so a path holding an ampersand is shown
  // unchanged.
  return Format(MarkupToPlain(UIText(text_id)), first, second);
}

void PutJournalAsideSaying(uint32_t text_id, const std::u16string& why) {
  const std::u16string root = WorkRoot();
  const std::filesystem::path moved = PutJournalAside(JournalPath(root), DiscardedFolder(root));
  // An empty result means there is no new place, so the message names the journal's old one.
  const std::u16string where = moved.empty() ? TextFromPath(JournalPath(root)) : TextFromPath(moved);
  // This text has one placeholder, for the place, so `why` is dropped here.
  if (text_id == kTextJournalAlreadySaved) {
    ShowMessage(JournalMessage(text_id, where), MarkupToPlain(UIText(kTextResumeCaption)), MessageIcon::kInformation);
  } else {
    ShowMessage(JournalMessage(text_id, why, where), MarkupToPlain(UIText(kTextResumeCaption)), MessageIcon::kExclamation);
  }
}

std::u16string InterruptedSurveyPath() {
  const std::u16string root = WorkRoot();
  if (root.empty()) return u"";
  InterviewJournal journal;
  std::u16string problem;
  switch (ReadJournal(JournalPath(root), &journal, &problem)) {
    case JournalState::kNone: return u"";
    case JournalState::kDamaged: PutJournalAsideSaying(kTextJournalDamaged, problem); return u"";
    case JournalState::kRead: break;
  }
  // Comes before the search for the survey file: a delivered journal is reported as saved even
  // when its survey is gone.
  if (JournalDelivered(root, &journal)) {
    WriteDeliveredParadata(journal, root);
    PutJournalAsideSaying(kTextJournalAlreadySaved, u"");
    return u"";
  }
  if (!PathExists(PathFromText(journal.survey_path))) {
    PutJournalAsideSaying(kTextJournalMismatch, Format(u"the survey file %s is gone", journal.survey_path));
    return u"";
  }
  // The journal is not moved, because OfferInterruptedInterview has to read it again once this
  // survey is open.
  return journal.survey_path;
}

bool OfferInterruptedInterview(const std::u16string& survey_path, const std::u16string& fingerprint,
                               InterviewJournal* journal) {
  const std::u16string root = WorkRoot();
  if (root.empty()) return false;
  std::u16string problem;
  // Fills `journal` even on paths that later return false, so the caller may use its content only
  // after true.
  switch (ReadJournal(JournalPath(root), journal, &problem)) {
    case JournalState::kNone: return false;
    case JournalState::kDamaged: PutJournalAsideSaying(kTextJournalDamaged, problem); return false;
    case JournalState::kRead: break;
  }
  if (JournalDelivered(root, journal)) {
    WriteDeliveredParadata(*journal, root);
    PutJournalAsideSaying(kTextJournalAlreadySaved, u"");
    return false;
  }
  if (journal->survey_path != survey_path) {
    PutJournalAsideSaying(kTextJournalMismatch, Format(u"it belongs to the survey %s", journal->survey_path));
    return false;
  }
  if (!SurveyFileUnchanged(journal->survey_fingerprint, fingerprint, PathFromText(survey_path))) {
    PutJournalAsideSaying(kTextJournalMismatch, Format(u"the survey file %s has changed", survey_path));
    return false;
  }
  // Reads up to two upload files, so it runs only for a journal that has passed the cheaper
  // comparisons.
  if (AlreadySaved(*journal)) {
    WriteDeliveredParadata(*journal, root);
    PutJournalAsideSaying(kTextJournalAlreadySaved, u"");
    return false;
  }
  const std::u16string caption = MarkupToPlain(UIText(kTextResumeCaption));
  // Any result other than yes counts as declining.
  if (ShowMessage(MarkupToPlain(UIText(kTextResumeQuestion)), caption, MessageIcon::kQuestion,
                  MessageButtons::kYesNo) == MessageResult::kYes) {
    return true;
  }
  PutJournalAside(JournalPath(root), DiscardedFolder(root));
  return false;
}

}  // namespace px
