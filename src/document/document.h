// CPXViewDoc: the program's only document. It owns the survey, knows the page
// on screen and opens surveys: a survey definition file (".csv") is loaded
// through the survey engine and, when a logic file came with it, converted
// into a project file (".PX") beside it; a project file is read as XML.
#ifndef PXVIEW_DOCUMENT_DOCUMENT_H_
#define PXVIEW_DOCUMENT_DOCUMENT_H_

#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "document/interview_paradata.h"
#include "document/interview_state.h"
#include "presentation/skin.h"

namespace px {

class CItem;
class CItemPage;
class CUmfrage;
class CXmlElement;
class ProjectFileReader;

// Whether `path` names a survey definition file: ".csv", in any case, after
// its first character.
bool IsSurveyDefinitionPath(const std::u16string& path);
// The project file of a survey definition file: the path without its last
// three characters, followed by "PX".
std::u16string ProjectPathFor(const std::u16string& survey_path);

class CPXViewDoc {
 public:
  // Reads the skin beside the program; the survey starts empty.
  CPXViewDoc();
  ~CPXViewDoc();
  CPXViewDoc(const CPXViewDoc&) = delete;
  CPXViewDoc& operator=(const CPXViewDoc&) = delete;

  // Opens a survey definition file (converting it when a logic file came
  // with it) or a project file, and starts the run on its first shown page,
  // or on the page an interrupted interview of this survey was on when the
  // interviewer chooses to continue it. False when the survey did not load;
  // the messages have been shown.
  //
  // While the run goes on, every page change rewrites the journal of the
  // interview in the work folder; it is removed once the interview is in the
  // upload file or the run is cancelled. The journal carries the paradata
  // log; once the interview is in the upload file (or was cancelled) the log
  // is written into the upload folder's "paradata" folder.
  bool OnOpenDocument(const std::u16string& path);
  // At the program's start: opens the survey of an interrupted interview and
  // continues that interview when the interviewer wants it. False when no
  // run started (declined, not fitting, or the survey did not open): the
  // survey selection comes next, not a new interview.
  bool ContinueInterruptedInterview(const std::u16string& path);

  // The interviewer's Next: the page on screen must pass its answer checks
  // (a refusal says why and keeps the page), then the run moves on. False
  // when the page stays or the run has ended; the interview of an ended run
  // has been saved (or "Fehler beim speichern!" shown).
  bool Next();
  // The interviewer's Back: false when the run cannot step back from the
  // page on screen.
  bool Back();
  // The interviewer gave the run up: nothing of it is saved and its journal
  // goes; its paradata log is written, so the supervisor sees it too.
  void Cancel();
  // The answers on screen changed (the view has copied them into the items)
  // or its rows were laid out: the journal takes them. Nothing while no run
  // is on.
  void KeepAnswersOnScreen();
  // A capture on the page on screen started, delivered its file or failed
  // (`media` one of the capture kinds of the paradata log).
  void NoteCapture(ParadataEventKind kind, const char16_t* media, const CItem& item);
  // Called at the end of every run that passed its last page: whether the
  // interview was saved and, when it was, its member id.
  void SetInterviewEndedHandler(std::function<void(bool saved, const std::u16string& member_id)> handler) {
    interview_ended_ = std::move(handler);
  }

  // Writes the project file of the survey to `path` (WriteProjectFile): written
  // beside `path` and flushed to disk, read back from there and checked to be
  // the same survey, and only then renamed over it. On failure nothing is left
  // at `path` that was not there before, and `problem` says why.
  bool OnSaveDocument(const std::u16string& path, std::u16string* problem);

  // Saving: writes the project file's XML to `archive`; nothing is written
  // when an item or attribute refuses. No check that it reads back.
  bool Serialize(std::ostream& archive);
  // Loading: reads a project file from `archive` into the survey. False (with
  // a message naming `source`) when it is not XML, has another root than
  // "Parlomind" or does not load completely; the survey is then empty.
  bool Serialize(std::istream& archive, const std::u16string& source);

  // Completes the survey `reader` filled while the file was read into the
  // tree under `root` (see LoadProjectXml); false when it did not load completely.
  bool LoadSurvey(const CXmlElement& root, ProjectFileReader& reader, std::u16string* problem);

  // Reads a project file without starting a run (for tools that only look);
  // takes its fingerprint from the same reading.
  bool LoadProjectFile(const std::u16string& path);

  // Accessors -----------------------------------------------------------------
  const ParadataLog& GetParadata() const { return paradata_.log(); }
  CItemPage* GetCurrentPage() const { return current_page_; }
  int GetPageCount() const;
  CUmfrage* GetSurvey() const { return survey_.get(); }
  const CSkin& GetSkin() const { return skin_; }
  bool GetDetailDisplay() const { return detail_display_; }
  void SetDetailDisplay(bool on) { detail_display_ = on; }
  // The file the survey came from, or the project file it was converted into.
  const std::u16string& GetPathName() const { return path_name_; }
  bool IsModified() const { return modified_; }

 private:
  // Loads the survey without starting a run; remembers its fingerprint.
  bool OpenSurvey(const std::u16string& path);
  bool OpenSurveyDefinition(const std::u16string& path);
  // Continues the interrupted interview of the survey just opened when there
  // is one and the interviewer wants it; false when the run starts afresh.
  bool ResumeInterview();
  // Rewrites the journal of the running interview; the first failure of a
  // run says so once, and the interview goes on. The member id it names is
  // asked of the upload file when the page changed.
  void KeepJournal(bool page_changed = true);
  void RemoveJournal();
  // Moves the run to the next shown page; when there is none the run is over
  // and its interview is saved. False when the run ended.
  bool Advance();
  // Writes the paradata log of the interview that ended, saved as
  // `member_id` or (empty) cancelled.
  void WriteParadata(const std::u16string& member_id);

  CSkin skin_;
  std::unique_ptr<CUmfrage> survey_;
  CItemPage* current_page_ = nullptr;  // not owned
  bool detail_display_ = false;
  bool modified_ = false;
  std::u16string path_name_;
  std::u16string fingerprint_;    // of the survey file, taken when it opened
  bool journal_failed_ = false;   // the failure of this run has been shown
  std::u16string journal_member_id_;  // as the last page change found it
  ChangedPages journal_pages_;        // of the run: what its journal holds
  std::function<void(bool, const std::u16string&)> interview_ended_;
  InterviewParadata paradata_;
};

}  // namespace px

#endif  // PXVIEW_DOCUMENT_DOCUMENT_H_
