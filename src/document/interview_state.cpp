/*
 * Copies a running interview out of the survey into a journal and puts it back. InterviewStateOf
 * records the pages that ChangedPages collects, and RestoreInterviewState checks a journal against
 * a freshly opened survey before it applies the answers. Both directions address an answer by page
 * index, raw position and an attached flag, with the node id as a cross-check. Page indexes count
 * in the drawn block order, so the blocks must be moved before any page is looked up.
 */
#include "document/interview_state.h"

#include <set>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "presentation/page_row_order.h"
#include "presentation/row_order.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// Leaves `selected` false and `text` empty for kinds that have neither; AnswerFits refuses a
// journal entry that breaks this.
JournalAnswer StateOf(int page, int position, bool attached, const CItem& item) {
  JournalAnswer answer{page, position, attached, item.GetId(), false, item.IsSaved(), u""};
  if (IsChoiceKind(item.GetKind())) answer.selected = static_cast<const CItemChoice&>(item).IsSelected();
  if (IsEditKind(item.GetKind())) answer.text = static_cast<const CItemEdit&>(item).GetTextValue();
  return answer;
}

// The page on screen keeps the row order it was shown in.
std::vector<JournalRowOrder> RowOrdersOf(CUmfrage& survey) {
  // Holds one entry at most. The page is named by the last history index, so the history must
  // already end with the page on screen.
  const CItemPage* page = survey.GetCurrentPage();
  if (!page || page->GetShownRowOrder().empty() || survey.history().empty()) return {};
  return {JournalRowOrder{survey.history().back(), page->GetShownRowOrder()}};
}

// The answer item an entry names, null when the survey has none there or it
// carries another node id.
CItem* AnswerItem(CUmfrage& survey, const JournalAnswer& answer) {
  CItemPage* page = survey.GetPage(answer.page);
  if (!page || answer.position < 0 || answer.position >= page->GetChildCount()) return nullptr;
  // Raw positions are the ones InterviewStateOf counts, so both sides must keep asking for them.
  CItem* item = page->GetItem(answer.position, /*raw=*/true);
  // An attached entry means the input field inside the choice at that position. If the item there
  // is no choice, or has no field, the result is null and the journal is refused.
  if (item && answer.attached) item = IsChoiceKind(item->GetKind()) ? static_cast<CItemChoice*>(item)->GetEdit() : nullptr;
  if (!item || !IsAnswerKind(item->GetKind()) || item->GetId() != answer.node_id) return nullptr;
  return item;
}

// Whether the entry holds what such an item can hold: a selection only for a
// choice, a text only for an input field, a number in a numeric one.
bool AnswerFits(const JournalAnswer& answer, const CItem& item) {
  if (!IsChoiceKind(item.GetKind()) && answer.selected) return false;
  if (!IsEditKind(item.GetKind())) return answer.text.empty();
  if (!static_cast<const CItemEdit&>(item).IsNumeric() || answer.text.empty()) return true;
  // The number must use up the whole text: "12a" stops after 2 of 3 characters and is refused. An
  // empty numeric field has already passed above.
  size_t end = 0;
  ParseInt(answer.text, &end);
  return end == answer.text.size();
}

// Puts the entry's state into its item; true when the item held another.
bool Apply(const JournalAnswer& answer, CItem* item) {
  // Compared before the setters run, as afterwards the item would always match the entry.
  const bool changed = !(StateOf(answer.page, answer.position, answer.attached, *item) == answer);
  item->SetSaved(answer.saved);
  if (IsChoiceKind(item->GetKind())) static_cast<CItemChoice*>(item)->SetSelected(answer.selected);
  if (IsEditKind(item->GetKind())) static_cast<CItemEdit*>(item)->SetTextValue(answer.text);
  return changed;
}

// Checks made before anything in the survey changes.
bool KeysAndHistoryFit(const InterviewJournal& journal, CUmfrage& survey, std::u16string* problem) {
  // Nothing in the survey has been touched yet, so a refusal here leaves its block order as it
  // was.
  if (journal.company_id != survey.GetCompanyId() || journal.survey_id != survey.GetSurveyId()) {
    *problem = u"it belongs to another survey";
    return false;
  }
  if (journal.start_time <= 0) {
    *problem = u"its start time is not a time";
    return false;
  }
  std::set<int> visited;
  for (int index : journal.history) {
    if (index >= survey.GetPageCount()) {
      *problem = u"its history names a page the survey does not have";
      return false;
    }
    // The insert fails for an index already seen: a history of 0, 3, 0 is refused at its third
    // entry.
    if (!visited.insert(index).second) {
      *problem = u"its history names a page twice";
      return false;
    }
  }
  if (journal.history.empty()) {
    *problem = u"its history is empty";
    return false;
  }
  return true;
}

// After the blocks have moved: the page on screen is one that shows.
bool CurrentPageFits(const InterviewJournal& journal, CUmfrage& survey, std::u16string* problem) {
  // Relies on KeysAndHistoryFit having refused an empty history and indexes past the last page. It
  // must follow the block move, since the same index could name another page before it.
  if (!survey.GetPage(journal.history.back())->IsHidden()) return true;
  *problem = u"it was on a page that is never shown";
  return false;
}

// The answer items, in the journal's order; the page indexes count after the
// blocks have moved.
bool FindAnswers(const InterviewJournal& journal, CUmfrage& survey, std::vector<CItem*>* items,
                 std::u16string* problem) {
  // Adds exactly one item per answer, so `items` and the journal's answers share their indexes
  // when RestoreInterviewState applies them. Messages give the page 1-based.
  for (const JournalAnswer& answer : journal.answers) {
    CItem* item = AnswerItem(survey, answer);
    if (!item) {
      *problem = Format(u"the survey has no answer %s on page %i", answer.node_id, answer.page + 1);
      return false;
    }
    if (!AnswerFits(answer, *item)) {
      *problem = Format(u"the answer %s on page %i is not one that field takes", answer.node_id, answer.page + 1);
      return false;
    }
    items->push_back(item);
  }
  return true;
}

// Only the page on screen keeps its row order, one that its rows allow.
bool RowOrdersFit(const InterviewJournal& journal, CUmfrage& survey, std::u16string* problem) {
  for (const JournalRowOrder& rows : journal.row_orders) {
    const CItemPage* page = survey.GetPage(rows.page);
    // The order is checked against the length the page has now, so one taken from a page with more
    // or fewer rows is refused.
    if (rows.page != journal.history.back() || !page || !IsOrderOf(rows.order, RowOrderLength(*page))) {
      *problem = Format(u"its row order of page %i does not fit that page", rows.page + 1);
      return false;
    }
  }
  return true;
}

}  // namespace

void ChangedPages::Clear() {
  pages_.clear();
  // Makes the next call of Of look for the hidden pages again, which a newly opened survey needs.
  hidden_taken_ = false;
}

const std::set<int>& ChangedPages::Of(CUmfrage& survey) {
  // This scan goes over the whole survey, so the flag limits it to the first call after Clear.
  if (!hidden_taken_) {
    for (int p = 0; p < survey.GetPageCount(); ++p) {
      if (survey.GetPage(p)->IsHidden()) pages_.insert(p);
    }
    hidden_taken_ = true;
  }
  // Merged into the set, never replacing it: after a history of 0, 2, 5 is cut back to 0, 2, page
  // 5 is still journalled. The returned reference is to the member itself and changes with later
  // calls.
  pages_.insert(survey.history().begin(), survey.history().end());
  return pages_;
}

InterviewJournal InterviewStateOf(CUmfrage& survey, const std::set<int>& pages) {
  InterviewJournal journal;
  journal.company_id = survey.GetCompanyId();
  journal.survey_id = survey.GetSurveyId();
  journal.start_time = survey.GetStartTime();
  journal.block_order = survey.block_order();
  journal.history = survey.history();
  journal.row_orders = RowOrdersOf(survey);
  for (int p : pages) {
    CItemPage* page = survey.GetPage(p);
    if (!page) continue;
    for (int i = 0; i < page->GetChildCount(); ++i) {
      const CItem* item = page->GetItem(i, /*raw=*/true);
      if (!item || !IsAnswerKind(item->GetKind())) continue;
      journal.answers.push_back(StateOf(p, i, false, *item));
      // A field attached to a choice follows its choice with the same position: a choice at
      // position 1 of page 2 gives (2, 1, false) and then (2, 1, true).
      if (!IsChoiceKind(item->GetKind())) continue;
      if (const CItemEdit* edit = static_cast<const CItemChoice*>(item)->GetEdit()) {
        journal.answers.push_back(StateOf(p, i, true, *edit));
      }
    }
  }
  return journal;
}

bool RestoreInterviewState(const InterviewJournal& journal, CUmfrage& survey, ChangedPages* changed,
                           std::u16string* problem) {
  changed->Clear();
  if (!KeysAndHistoryFit(journal, survey, problem)) return false;
  // The first step that changes the survey. From here on a refusal leaves the blocks moved, though
  // no answer has been written.
  if (!survey.RestoreBlockOrder(journal.block_order)) {
    *problem = u"its order of the random blocks is not one this survey draws";
    return false;
  }
  std::vector<CItem*> items;
  if (!CurrentPageFits(journal, survey, problem) || !FindAnswers(journal, survey, &items, problem) ||
      !RowOrdersFit(journal, survey, problem)) {
    return false;
  }
  // Starts only after every check has passed, so answers are never put back in part.
  for (size_t i = 0; i < items.size(); ++i) {
    if (Apply(journal.answers[i], items[i])) changed->Add(journal.answers[i].page);
  }
  survey.history() = journal.history;
  survey.SetStartTime(journal.start_time);
  CItemPage* current = survey.GetPage(journal.history.back());
  // Goes straight to the current page without looking at `rows.page`, because RowOrdersFit has
  // refused orders for any other page.
  for (const JournalRowOrder& rows : journal.row_orders) current->KeepShownRowOrder(rows.order);
  survey.SetCurrentPage(current);
  return true;
}

}  // namespace px
