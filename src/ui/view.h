// CPXView: the main view. Shows the document's current page as a scrolling
// column of controls, one or more per item, and carries out Next, Back,
// Cancel and the detail display. It owns the page's controls, pairs each
// with its item, and moves answers between controls and items.
//
// A frame uses it through commands by id (OnCommand) and the queued
// surveyFinished signal; the view creates the status and navigation bars as
// children of the frame, which docks them above and below the view.
#ifndef PXVIEW_UI_VIEW_H_
#define PXVIEW_UI_VIEW_H_

#include <QScrollArea>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/capture_device.h"
#include "ui/command.h"
#include "presentation/separator_list.h"
#include "results/paradata_event.h"

namespace px {

class CButtonHTML;
class CControlBarMenu;
class CControlBarText;
class CItem;
class CItemPage;
class CItemText;
class ViewDocument;

class CPXView : public QScrollArea, public CommandTarget {
  Q_OBJECT

 public:
  struct Entry {
    QWidget* control;
    CItem* item;
  };

  // Creates the bars as children of `frame`, hiding the status bar unless
  // the setting "statusbar" asks for it, and seeds the C random generator
  // with the millisecond tick count.
  explicit CPXView(QWidget* frame);
  ~CPXView() override;

  // The document whose pages are shown (not owned); null for none.
  void SetDocument(ViewDocument* document) { document_ = document; }
  ViewDocument* document() const { return document_; }
  CControlBarText* status_bar() const { return status_bar_; }
  CControlBarMenu* navigation_bar() const { return navigation_bar_; }

  // Next 2002, Back 2009, Cancel 2008, detail display 2016; the capture
  // buttons' record 2017, clock 2020, photo 2030 and video 2035.
  bool OnCommand(int id) override;
  // The document changed: show its current page.
  void OnUpdate() { ShowCurrentPage(); }

  // The screen: the page takes what the bars leave of it. (The scroll area's
  // own hint measures the toolkit's default font, which no page uses, and
  // its making is the first page's.)
  QSize sizeHint() const override;

  // Shows the document's current page, rebuilding the controls only when it
  // is not the page on screen; refreshes the status text, stamps the page
  // shown time and enables the navigation bar.
  void ShowCurrentPage();
  // Destroys the page's controls and the label items made for them.
  void ClearControls();

  // The page layout's side --------------------------------------------------
  void AddControl(QWidget* control, CItem* item);
  const Entry* FindEntryByControl(const QWidget* control) const;
  const Entry* FindEntryByItem(const CItem* item) const;
  const std::vector<Entry>& entries() const { return entries_; }
  // The parent of the page's controls, in page coordinates.
  QWidget* canvas() const { return canvas_; }
  SeparatorList& separators() { return separators_; }
  // Keeps a label item until the page's controls go.
  CItemText* KeepLabelItem(std::unique_ptr<CItemText> label);
  void set_has_exclusive_checkbox(bool on) { has_exclusive_checkbox_ = on; }
  void set_has_attached_edit(bool on) { has_attached_edit_ = on; }
  CItemPage* shown_page() const { return shown_page_; }
  // A laid-out stopwatch button without a result: the stopwatch starts anew.
  void ResetStopwatch() { stopwatch_start_ = 0; }

  // Copies the controls' states into the items (save) or back.
  void DoDataExchange(bool save);

  // The journal takes the answers on screen after `delay_ms`, with every
  // further change until then; an earlier pending write stays earlier.
  void KeepAnswersSoon(int delay_ms);
  bool answers_pending() const { return journal_timer_.isActive(); }

 signals:
  // Posted when the interview ends or is cancelled: the frame returns to
  // the survey selection.
  void surveyFinished();
  // A page has been laid out (not sent again when it is only refreshed).
  void pageLaidOut(CItemPage* page);

 private:
  void Next();
  void Back();
  void Cancel();
  void ShowDetails();
  void RebuildPage(CItemPage* page);
  void UpdateStatusText(CItemPage* page);
  // A checkbox or option was clicked: exclusive boxes, attached fields.
  void OnChoiceClicked(CButtonHTML* sender);
  void ApplyExclusiveCheckbox(CItem* item);
  void EnableAttachedEdit(const Entry& sender);
  void FollowOptionEdits();
  bool WithinGuardSecond() const;
  void PostSurveyFinished();
  void PostFullScreen();
  // The answers on screen go into the items and the journal.
  void KeepAnswers();

  // Capture commands (view_capture.cpp).
  CButtonHTML* FirstButton(int control_id) const;
  void TakePicture(int command);
  void Record();
  void OnRecorderEvent(RecorderEvent event);
  // Ends a running recording (its answer is kept) and forgets the recorder.
  void EndRecording();
  // Ends what still runs on the page shown when the interviewer moves on:
  // the recording keeps its file, the stopwatch its time.
  void EndCaptures();
  void PressClock();
  // Takes the running stopwatch's time into the page's fields.
  void StopStopwatch(CItemPage& page);
  // Tells the document for the interview's paradata.
  void NoteCapture(ParadataEventKind kind, const char16_t* media, const CItem& item);

  ViewDocument* document_ = nullptr;
  QWidget* canvas_;
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<CItemText>> label_items_;
  SeparatorList separators_;
  int64_t page_shown_time_ = 0;
  CControlBarText* status_bar_;
  CControlBarMenu* navigation_bar_;
  CItemPage* shown_page_ = nullptr;
  bool has_exclusive_checkbox_ = false;
  bool has_attached_edit_ = false;
  // The voice recorder while one exists, whether it has ended by itself,
  // what it records into and for which item.
  std::unique_ptr<VoiceRecorder> recorder_;
  bool recorder_ended_ = false;
  std::u16string voice_file_;
  CItem* recording_item_ = nullptr;
  bool capture_busy_ = false;          // a photo or video capture runs
  int64_t stopwatch_start_ = 0;        // Unix seconds; 0 while it does not run
  // Coalesces the journal's writes of typed answers, off the moment of Next.
  QTimer journal_timer_;
  bool loading_controls_ = false;      // the items' answers are going into the controls
};

}  // namespace px

#endif  // PXVIEW_UI_VIEW_H_
