#include "document/document.h"

#include <sstream>

#include "document/interview_resume.h"
#include "document/interview_state.h"
#include "document/project_file.h"
#include "document/project_file_reader.h"
#include "document/survey_fingerprint.h"
#include "device/settings_keys.h"
#include "device/work_folders.h"
#include "items/item_page.h"
#include "platform/files.h"
#include "platform/input_file.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "results/upload_file.h"
#include "document/interview_end.h"
#include "survey/page_check.h"
#include "survey/umfrage.h"
#include "presentation/ui_text.h"
#include "xml/xml_document.h"

namespace px {

bool IsSurveyDefinitionPath(const std::u16string& path) {
  // The search starts at the second character and accepts a match anywhere after it: "A.CSV" and
  // "a.csv.old" count, a bare ".csv" does not.
  return ToLower(path).find(u".csv", 1) != std::u16string::npos;
}

std::u16string ProjectPathFor(const std::u16string& survey_path) {
  // Cuts three characters and keeps the dot, so "b.csv" becomes "b.PX"; a path shorter than three
  // characters gives just "PX".
  return survey_path.substr(0, survey_path.size() < 3 ? 0 : survey_path.size() - 3) + u"PX";
}

CPXViewDoc::CPXViewDoc() : survey_(std::make_unique<CUmfrage>()) { skin_.LoadSkin(SkinFilePath()); }

CPXViewDoc::~CPXViewDoc() = default;

int CPXViewDoc::GetPageCount() const { return survey_->GetPageCount(); }

bool CPXViewDoc::OnOpenDocument(const std::u16string& path) {
  if (!OpenSurvey(path)) return false;
  if (GetPageCount() == 0) return true;
  // A resumed interview already has its page and does not pass through Advance, so the logging and
  // journal writing done there are repeated here.
  if (ResumeInterview()) {
    paradata_.PageShown(*current_page_, *survey_);
    KeepJournal();
  } else {
    // The log has to be started first, because Advance already records the first page.
    paradata_.Start();
    Advance();
  }
  return true;
}

bool CPXViewDoc::ContinueInterruptedInterview(const std::u16string& path) {
  // No new interview is started here: without a journal to resume the call fails, though the
  // survey stays loaded.
  if (!OpenSurvey(path) || GetPageCount() == 0 || !ResumeInterview()) return false;
  KeepJournal();
  return true;
}

bool CPXViewDoc::OpenSurvey(const std::u16string& path) {
  current_page_ = nullptr;
  fingerprint_.clear();
  bool opened = IsSurveyDefinitionPath(path) ? OpenSurveyDefinition(path) : LoadProjectFile(path);
  if (!opened || GetPageCount() == 0) return opened;
  // A project file read has taken it on the way.
  if (fingerprint_.empty()) fingerprint_ = SurveyFingerprint(PathFromText(path_name_));
  journal_failed_ = false;
  journal_member_id_.clear();
  journal_pages_.Clear();
  return true;
}

bool CPXViewDoc::ResumeInterview() {
  InterviewJournal journal;
  if (!OfferInterruptedInterview(path_name_, fingerprint_, &journal)) return false;
  std::u16string problem;
  if (RestoreInterviewState(journal, *survey_, &journal_pages_, &problem)) {
    current_page_ = survey_->GetCurrentPage();
    paradata_.Resume(journal.paradata);
    return true;
  }
  PutJournalAsideSaying(kTextJournalMismatch, problem);
  // The restore may have moved blocks of pages: the new run needs the
  // survey as it loads.
  bool logic_found = false;
  if (IsSurveyDefinitionPath(path_name_)) {
    survey_->Open(path_name_, &logic_found);
  } else {
    LoadProjectFile(path_name_);
  }
  return false;
}

void CPXViewDoc::KeepAnswersOnScreen() {
  // Only a running interview has a journal: a late call after its end must
  // not bring one back.
  if (current_page_) KeepJournal(/*page_changed=*/false);
}

void CPXViewDoc::KeepJournal(bool page_changed) {
  const std::u16string root = WorkRoot();
  // Without a work root nothing of the interview can be kept; the start has
  // already asked for the admin.
  if (root.empty()) return;
  InterviewJournal journal = InterviewStateOf(*survey_, journal_pages_.Of(*survey_));
  journal.survey_path = path_name_;
  journal.survey_fingerprint = fingerprint_;
  // Answers typed on a page leave the upload file alone.
  if (page_changed || journal_member_id_.empty()) journal_member_id_ = CUploadFile().PreviewMemberId();
  journal.member_id = journal_member_id_;
  journal.paradata = paradata_.log().lines();
  const std::filesystem::path path = JournalPath(root);
  if (WriteJournal(path, journal) || journal_failed_) return;
  journal_failed_ = true;
  ShowMessage(JournalMessage(kTextJournalNotWritten, TextFromPath(path)), kProgramName, MessageIcon::kExclamation);
}

void CPXViewDoc::RemoveJournal() {
  const std::u16string root = WorkRoot();
  if (!root.empty()) RemoveFile(JournalPath(root));
}

void CPXViewDoc::Cancel() {
  if (current_page_) paradata_.PageLeft(*current_page_, kLeftByCancel, nullptr);
  // An interview given up has no member id, so its log is written with an empty one.
  WriteParadata(u"");
  RemoveJournal();
  current_page_ = nullptr;  // the run is over: nothing journals it again
}

void CPXViewDoc::NoteCapture(ParadataEventKind kind, const char16_t* media, const CItem& item) {
  paradata_.Capture(kind, media, current_page_, item);
}

bool CPXViewDoc::Next() {
  if (current_page_) {
    // Noted before the check, so that changes on a page that is then refused are in the log too.
    paradata_.NoteChangedAnswers(*current_page_);
    std::u16string refusal;
    if (!AcceptPage(*current_page_, &refusal)) {
      paradata_.Refused(*current_page_, refusal);
      return false;
    }
  }
  if (!current_page_ && GetPageCount() == 0) return false;
  return Advance();
}

bool CPXViewDoc::Back() {
  // Going back does not run AcceptPage, so a page with incomplete answers can be left this way.
  if (current_page_) paradata_.NoteChangedAnswers(*current_page_);
  CItemPage* previous = survey_->PreviousPage();
  if (!previous || previous == current_page_) return false;
  paradata_.PageLeft(*current_page_, kLeftByBack, previous);
  current_page_ = previous;
  current_page_->SetShownRowOrder({});  // this visit draws its own
  paradata_.PageShown(*current_page_, *survey_);
  KeepJournal();
  return true;
}

bool CPXViewDoc::Advance() {
  // The old page is remembered because the log entry for leaving it names the page that follows,
  // which is null at the end of the survey.
  CItemPage* left = current_page_;
  current_page_ = survey_->NextPage();
  if (left) paradata_.PageLeft(*left, kLeftByNext, current_page_);
  if (current_page_) {
    current_page_->SetShownRowOrder({});  // this visit draws its own
    paradata_.PageShown(*current_page_, *survey_);
    KeepJournal();
    return true;
  }
  std::u16string member_id;
  const bool saved = FinishInterview(*survey_, &member_id);
  // Only an interview safely in the upload file lets its journal go; the
  // paradata log follows it there. An interview that could not be saved keeps
  // its log in the journal.
  if (saved) {
    WriteParadata(member_id);
    RemoveJournal();
  }
  // Called last, when the log and the journal are settled, and also after a failed save;
  // current_page_ is already null by then.
  if (interview_ended_) interview_ended_(saved, member_id);
  return false;
}

void CPXViewDoc::WriteParadata(const std::u16string& member_id) {
  const std::u16string root = WorkRoot();
  if (root.empty() || !paradata_.log().on()) return;
  // An empty result from Finish means that nothing was written.
  if (paradata_.Finish(*survey_, root, member_id).empty()) {
    ShowMessage(Format(u"The paradata log could not be written into %s.", ParadataFolderPath(root)), kProgramName,
                MessageIcon::kExclamation);
  }
}

bool CPXViewDoc::OpenSurveyDefinition(const std::u16string& path) {
  bool logic_found = false;
  if (!survey_->Open(path, &logic_found)) return false;
  path_name_ = path;
  if (!logic_found) return true;
  // The configured survey is kept as a project file; the survey definition
  // file goes only once the project file is complete on disk.
  path_name_ = ProjectPathFor(path);
  modified_ = true;
  std::u16string problem;
  if (!OnSaveDocument(path_name_, &problem)) {
    ShowMessage(Format(u"The project file %s was not written: %s.\nThe survey file %s is kept and the survey "
                       u"runs from it.",
                       path_name_, problem, path));
    return true;
  }
  // A file that cannot be deleted is only reported: the project file is complete, so the survey
  // counts as open.
  if (!RemoveFile(PathFromText(path))) {
    ShowMessage(Format(u"The survey was converted into %s, but the survey file %s could not be deleted.",
                       path_name_, path));
  }
  return true;
}

bool CPXViewDoc::OnSaveDocument(const std::u16string& path, std::u16string* problem) {
  if (!WriteProjectFile(*survey_, path, problem)) return false;
  modified_ = false;
  return true;
}

bool CPXViewDoc::Serialize(std::ostream& archive) {
  CXmlDocument document;
  return BuildProjectXml(*survey_, &document) && document.Save(archive);
}

bool CPXViewDoc::Serialize(std::istream& archive, const std::u16string& source) {
  CXmlDocument document;
  std::u16string problem;
  // The pages go into the survey as they are read; a file that fails in the
  // end leaves the survey empty all the same.
  current_page_ = nullptr;
  ProjectFileReader reader(*survey_);
  const Status read = document.Load(archive, &reader);
  if (!read.ok() || !document.GetRoot()) {
    problem = u"it is not a project file (XML) the program can read";
    if (read.line() > 0) problem += Format(u" (line %i)", read.line());
  } else if (document.GetRoot()->GetName() != u"Parlomind") {
    problem = u"its root element is not Parlomind";
  } else if (LoadSurvey(*document.GetRoot(), reader, &problem)) {
    return true;
  }
  survey_->Close();
  ShowMessage(Format(u"The project file %s cannot be opened: %s.", source, problem));
  return false;
}

bool CPXViewDoc::LoadSurvey(const CXmlElement& root, ProjectFileReader& reader, std::u16string* problem) {
  if (!reader.Finish(root, problem)) return false;
  // As a survey definition file does: the survey speaks its own language.
  if (ProjectXmlNamesLanguage(root)) UITextTable().Load(survey_->GetLanguage(), true);
  survey_->StartPositionReceiver();
  return true;
}

bool CPXViewDoc::LoadProjectFile(const std::u16string& path) {
  InputFile file(PathFromText(path));
  if (!file) {
    survey_->Close();
    ShowMessage(Format(u"The project file %s cannot be opened: it cannot be read.", path));
    return false;
  }
  FingerprintingReader fingerprinted(file.rdbuf());
  std::istream read(&fingerprinted);
  if (!Serialize(read, path)) return false;
  fingerprint_ = fingerprinted.Finish(PathFromText(path));
  path_name_ = path;
  modified_ = false;
  return true;
}

}  // namespace px
