/*
 * Flattens the visited pages of an interview into value records. Each saved item is copied into
 * plain answer data and handed to the choice or edit rule, which appends to the one record list;
 * the position values are appended last.
 */
#include "document/collect_values.h"

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "results/value_rules.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// The text is filled only for a field that is not numeric; a numeric one carries its number in
// value and leaves the text empty.
EditAnswer AnswerOf(const CItemEdit& edit) {
  EditAnswer answer;
  answer.node_id = edit.GetId();
  answer.numeric = edit.IsNumeric();
  answer.value = edit.GetNumberValue();
  std::tie(answer.min, answer.max) = edit.GetMinMax();
  if (!answer.numeric) answer.text = edit.GetTextValue();
  answer.max_length = edit.GetMaxChars();
  return answer;
}

void CollectPage(CItemPage& page, ValueRecords* records) {
  for (int i = 0; i < page.GetChildCount(); ++i) {
    CItem* child = page.GetItem(i, /*raw=*/true);
    // Skipping an unsaved choice also skips its attached input field, which is reached only
    // through the choice below.
    if (!child || !child->IsSaved()) continue;
    if (IsChoiceKind(child->GetKind())) {
      auto* choice = static_cast<CItemChoice*>(child);
      if (CItemEdit* edit = choice->GetEdit()) {
        // This copy lives only inside the block, so the pointer to it is good for the call alone.
        EditAnswer attached = AnswerOf(*edit);
        AddChoiceRecords(choice->GetId(), choice->IsSelected(), &attached, records);
      } else {
        AddChoiceRecords(choice->GetId(), choice->IsSelected(), nullptr, records);
      }
    } else if (IsEditKind(child->GetKind())) {
      AddEditRecord(AnswerOf(*static_cast<CItemEdit*>(child)), records);
    }
  }
}

}  // namespace

ValueRecords CollectValueRecords(CUmfrage& survey, const PositionValues& positions) {
  ValueRecords records;
  for (int h = 0; h < survey.GetHistoryCount(); ++h) {
    CItemPage* page = survey.GetHistoryPage(h);
    if (page && (page->GetKind() == kItemQuestion || page->GetKind() == kItemTable)) CollectPage(*page, &records);
  }
  AddPositionRecords(positions, &records);
  return records;
}

Interview InterviewOf(CUmfrage& survey, const PositionValues& positions) {
  return {survey.GetSurveyId(), survey.GetCompanyId(), survey.GetName(),
          survey.GetStartTime(), survey.GetEndTime(), CollectValueRecords(survey, positions)};
}

}  // namespace px
