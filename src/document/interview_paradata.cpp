/*
 * Collects what happens in a running interview into a log and writes that log out at the end.
 * Start or Resume has to come first, because each replaces the log that the other calls add to.
 * PageShown then takes a snapshot of the page's answers, NoteChangedAnswers compares against it
 * and moves it forward, and PageLeft drops it. The snapshot holds plain item pointers, so the
 * page's items must live until it is cleared or replaced. WriteDeliveredParadata builds its own
 * log from a journal and shares no state with the class.
 */
#include "document/interview_paradata.h"

#include "device/settings_keys.h"
#include "device/work_folders.h"
#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gps_driver.h"
#include "results/paradata_file.h"
#include "results/paradata_json.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// An answer as the log compares it: "1" for a selected choice, empty for one
// that is not, an input field's text.
std::u16string AnswerValue(const CItem& item) {
  // Whatever is not a choice is cast to an input field unchecked, so callers pass only items that
  // IsAnswerKind accepts or a choice's own field.
  if (IsChoiceKind(item.GetKind())) return static_cast<const CItemChoice&>(item).IsSelected() ? u"1" : u"";
  return static_cast<const CItemEdit&>(item).GetTextValue();
}

// The answer items of `page` with their values: its choices and input fields
// and the fields attached to its choices.
std::vector<std::pair<const CItem*, std::u16string>> AnswersOf(CItemPage& page) {
  std::vector<std::pair<const CItem*, std::u16string>> answers;
  for (int i = 0; i < page.GetChildCount(); ++i) {
    const CItem* item = page.GetItem(i, /*raw=*/true);
    if (!item || !IsAnswerKind(item->GetKind())) continue;
    answers.emplace_back(item, AnswerValue(*item));
    // Only a choice can carry an attached field; it goes in right after its choice, so changes to
    // both are logged in that order.
    if (!IsChoiceKind(item->GetKind())) continue;
    if (const CItemEdit* edit = static_cast<const CItemChoice*>(item)->GetEdit()) {
      answers.emplace_back(edit, AnswerValue(*edit));
    }
  }
  return answers;
}

// The events of log lines a journal has checked.
std::vector<ParadataEvent> EventsOf(const std::string& lines) {
  std::vector<ParadataEvent> events;
  // A line counts only once its newline is there: "a\nb" gives the line "a", and the tail "b" is
  // dropped.
  for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string problem;
    // Parsed in place and popped again on failure, so an unreadable line is skipped and the ones
    // after it are still kept.
    events.emplace_back();
    if (!ParseParadataEvent(std::string_view(lines).substr(start, end - start), &events.back(), &problem)) {
      events.pop_back();
    }
  }
  return events;
}

// Reads the settings at each call, so a resumed interview follows the settings of now, not those
// it was started with.
ParadataLog LogAsSet() { return ParadataLog(ParadataSetting(), ParadataPositionSetting() == 1); }

ParadataHeader HeaderOf(const ParadataLog& log, const std::u16string& company, const std::u16string& survey,
                        const std::u16string& survey_name, const std::u16string& member, FileTime start) {
  ParadataHeader header;
  header.device = ResultsDeviceId();
  header.company = company;
  header.survey = survey;
  header.survey_name = survey_name;
  header.member = member;
  header.start = FileTimeToUnixMillis(start);
  header.values = log.keeps_values();
  header.positions = log.keeps_positions();
  return header;
}

}  // namespace

void InterviewParadata::Start() {
  log_ = LogAsSet();
  answers_.clear();
  log_.Started();
}

void InterviewParadata::Resume(const std::string& lines) {
  log_ = LogAsSet();
  answers_.clear();
  // The kept events go in before the resume event, so the log stays in the order things happened.
  log_.Restore(EventsOf(lines));
  log_.Resumed();
}

void InterviewParadata::PageShown(CItemPage& page, CUmfrage& survey) {
  if (!log_.on()) return;
  if (log_.keeps_positions() && survey.HasPosition()) {
    const GpsPosition p = survey.GetPosition();
    log_.Position(page.GetNumber(), p.latitude, p.longitude, p.satellites_used, p.fix_type);
  }
  log_.PageShown(page.GetNumber(), page.GetName());
  answers_ = AnswersOf(page);
}

void InterviewParadata::NoteChangedAnswers(CItemPage& page) {
  if (!log_.on()) return;
  // Bound by reference, so that assigning `before` below updates the snapshot itself.
  for (auto& [item, before] : answers_) {
    // What the view did not show, the interviewer could not change; the view
    // clears such answers itself after the page was shown.
    if (!item->IsShown()) continue;
    std::u16string now = AnswerValue(*item);
    if (now == before) continue;
    // The last argument says whether there was an answer before: "" to "5" passes false, "5" to ""
    // passes true.
    log_.AnswerChanged(page.GetNumber(), item->GetId(), item->GetName(), before, now, !before.empty());
    // Later calls report only newer changes: after "" to "5" at a refused check, a change to "7"
    // is logged as "5" to "7".
    before = std::move(now);
  }
}

void InterviewParadata::Refused(CItemPage& page, const std::u16string& message) {
  log_.Refused(page.GetNumber(), page.GetName(), message);
}

void InterviewParadata::PageLeft(CItemPage& page, const char16_t* how, const CItemPage* to) {
  // Page number 0 stands for no target page.
  log_.PageLeft(page.GetNumber(), page.GetName(), how, to ? to->GetNumber() : 0);
  // With the snapshot gone NoteChangedAnswers finds nothing to compare, so it has to run before
  // this call.
  answers_.clear();
}

void InterviewParadata::Capture(ParadataEventKind kind, const char16_t* media, const CItemPage* page,
                                const CItem& item) {
  log_.Capture(kind, media, page ? page->GetNumber() : 0, item.GetId(), item.GetName());
}

std::filesystem::path InterviewParadata::Finish(const CUmfrage& survey, const std::u16string& work_root,
                                                const std::u16string& member_id) {
  if (!log_.on()) return {};
  if (member_id.empty()) {
    log_.Cancelled();
  } else {
    log_.Saved(member_id);
  }
  // The lines are taken after the end event was added, so the file includes it; a cancelled
  // interview is written too, with an empty member id in its header.
  return WriteParadataFile(work_root,
                           HeaderOf(log_, survey.GetCompanyId(), survey.GetSurveyId(), survey.GetName(), member_id,
                                    survey.GetStartTime()),
                           log_.lines());
}

void WriteDeliveredParadata(const InterviewJournal& journal, const std::u16string& work_root) {
  ParadataLog log = LogAsSet();
  if (journal.paradata.empty() || !log.on()) return;
  log.Restore(EventsOf(journal.paradata));
  log.Saved(journal.member_id);
  const ParadataHeader header =
      HeaderOf(log, journal.company_id, journal.survey_id, u"", journal.member_id, journal.start_time);
  // The file name comes from the header alone. A file already there is left as it is, so its end
  // event is not replaced by one made now.
  if (PathExists(PathFromText(ParadataFolderPath(work_root) + ParadataFileName(header)))) return;
  WriteParadataFile(work_root, header, log.lines());
}

}  // namespace px
