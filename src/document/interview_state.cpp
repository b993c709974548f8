#include "document/interview_state.h"

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/text.h"
#include "survey/umfrage.h"

namespace px {
namespace {

JournalAnswer StateOf(int page, int position, bool attached, const CItem& item) {
  JournalAnswer answer{page, position, attached, item.GetId(), false, item.IsSaved(), u""};
  if (IsChoiceKind(item.GetKind())) answer.selected = static_cast<const CItemChoice&>(item).IsSelected();
  if (IsEditKind(item.GetKind())) answer.text = static_cast<const CItemEdit&>(item).GetTextValue();
  return answer;
}

// The answer item an entry names, null when the survey has none there or it
// carries another node id.
CItem* AnswerItem(CUmfrage& survey, const JournalAnswer& answer) {
  CItemPage* page = survey.GetPage(answer.page);
  if (!page || answer.position < 0 || answer.position >= page->GetChildCount()) return nullptr;
  CItem* item = page->GetItem(answer.position, /*raw=*/true);
  if (item && answer.attached) item = IsChoiceKind(item->GetKind()) ? static_cast<CItemChoice*>(item)->GetEdit() : nullptr;
  if (!item || !IsAnswerKind(item->GetKind()) || item->GetId() != answer.node_id) return nullptr;
  return item;
}

void Apply(const JournalAnswer& answer, CItem* item) {
  item->SetSaved(answer.saved);
  if (IsChoiceKind(item->GetKind())) static_cast<CItemChoice*>(item)->SetSelected(answer.selected);
  if (IsEditKind(item->GetKind())) static_cast<CItemEdit*>(item)->SetTextValue(answer.text);
}

}  // namespace

InterviewJournal InterviewStateOf(CUmfrage& survey) {
  InterviewJournal journal;
  journal.company_id = survey.GetCompanyId();
  journal.survey_id = survey.GetSurveyId();
  journal.start_time = survey.GetStartTime();
  journal.block_order = survey.block_order();
  journal.history = survey.history();
  for (int p = 0; p < survey.GetPageCount(); ++p) {
    CItemPage* page = survey.GetPage(p);
    for (int i = 0; i < page->GetChildCount(); ++i) {
      const CItem* item = page->GetItem(i, /*raw=*/true);
      if (!item || !IsAnswerKind(item->GetKind())) continue;
      journal.answers.push_back(StateOf(p, i, false, *item));
      if (!IsChoiceKind(item->GetKind())) continue;
      if (const CItemEdit* edit = static_cast<const CItemChoice*>(item)->GetEdit()) {
        journal.answers.push_back(StateOf(p, i, true, *edit));
      }
    }
  }
  return journal;
}

bool RestoreInterviewState(const InterviewJournal& journal, CUmfrage& survey, std::u16string* problem) {
  if (journal.company_id != survey.GetCompanyId() || journal.survey_id != survey.GetSurveyId()) {
    *problem = u"it belongs to another survey";
    return false;
  }
  for (int index : journal.history) {
    if (index >= survey.GetPageCount()) {
      *problem = u"its history names a page the survey does not have";
      return false;
    }
  }
  if (!journal.block_order.empty()) survey.ArrangeBlocks(journal.block_order);
  std::vector<CItem*> items;
  for (const JournalAnswer& answer : journal.answers) {
    CItem* item = AnswerItem(survey, answer);
    if (!item) {
      *problem = Format(u"the survey has no answer %s on page %i", answer.node_id, answer.page + 1);
      return false;
    }
    items.push_back(item);
  }
  for (size_t i = 0; i < items.size(); ++i) Apply(journal.answers[i], items[i]);
  survey.history() = journal.history;
  survey.SetStartTime(journal.start_time);
  survey.SetCurrentPage(survey.GetPage(journal.history.back()));
  return true;
}

}  // namespace px
