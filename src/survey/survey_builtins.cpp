// The built-in functions' meaning on the survey. Answers are read and set only
// on visited pages; a function that fails returns -1 and the script goes on.
#include "survey/survey_builtins.h"

#include "device/settings_keys.h"
#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/message.h"
#include "survey/builtin_arguments.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// Lies outside the 0 and 1 that the check functions return, so a script can tell a failed call
// from an unselected answer.
constexpr int kFailed = -1;

// The cast is unchecked: it holds because RunScript registers each callback with its own CUmfrage
// as user data.
CUmfrage& SurveyOf(void* user_data) { return *static_cast<CUmfrage*>(user_data); }

// The checkbox or option an argument of GetCheck or SetCheck names; null when
// the text, the page (visited pages only) or the answer is missing.
CItemChoice* FindAnswer(const std::u16string& text, CUmfrage& survey) {
  AnswerArgument argument;
  if (!ParseAnswerArgument(text, &argument)) return nullptr;
  CItemPage* page = survey.FindVisitedPage(argument.page);
  if (!page) return nullptr;
  if (argument.by_name) return AsChoice(page->FindItemByName(argument.name));
  return AsChoice(page->GetNthOfKind(argument.kind, argument.position));
}

int GetCheck(const std::u16string& text, void* user_data) {
  CItemChoice* answer = FindAnswer(text, SurveyOf(user_data));
  if (!answer) {
    ShowMessage(u"ERROR: GetCheck");
    return kFailed;
  }
  return answer->IsSelected() ? 1 : 0;
}

// Can only select: the text names an answer but carries no state, and the result is 1 even when
// the answer was selected before.
int SetCheck(const std::u16string& text, void* user_data) {
  CItemChoice* answer = FindAnswer(text, SurveyOf(user_data));
  if (!answer) {
    ShowMessage(u"ERROR: SetCheck");
    return kFailed;
  }
  answer->SetSelected(true);
  return 1;
}

// The table cell an argument of GetRowCheck names, with the row given by name or by number; null
// when the text, the visited page or the cell is missing.
CItemChoice* FindRowCell(const std::u16string& text, CUmfrage& survey) {
  RowCheckArgument argument;
  if (!ParseRowCheckArgument(text, &argument)) return nullptr;
  CItemPage* page = survey.FindVisitedPage(argument.page);
  // The kind test has to come before the static_cast below, which would otherwise treat another
  // kind of page as a table.
  if (!page || page->GetKind() != kItemTable) return nullptr;
  CItemTable* table = static_cast<CItemTable*>(page);
  if (argument.by_name) return AsChoice(table->GetCellOfNamedRow(argument.row_name, argument.column));
  return table->GetCell(argument.row, argument.column);
}

int GetRowCheck(const std::u16string& text, void* user_data) {
  CItemChoice* cell = FindRowCell(text, SurveyOf(user_data));
  if (!cell) {
    ShowMessage(u"ERROR: GetRowCheck");
    return kFailed;
  }
  return cell->IsSelected() ? 1 : 0;
}

// Fails without a message, unlike the check functions. A position counts kItemEdit fields only,
// while a name may lead to any field that IsEditKind accepts; that test also guards the cast.
int GetValue(const std::u16string& text, void* user_data) {
  ValueArgument argument;
  if (!ParseValueArgument(text, &argument)) return kFailed;
  CItemPage* page = SurveyOf(user_data).FindVisitedPage(argument.page);
  if (!page) return kFailed;
  CItem* field = argument.by_name ? page->FindItemByName(argument.name)
                                  : page->GetNthOfKind(kItemEdit, argument.position);
  if (!field || !IsEditKind(field->GetKind())) return kFailed;
  return static_cast<CItemEdit*>(field)->GetNumberValue();
}

// Searches the whole page list, visited or not, since a page number is no answer.
// GetPagePerValuename shows the message for an unknown name.
int GetPageNr(const std::u16string& text, void* user_data) {
  CItemPage* page = SurveyOf(user_data).GetPagePerValuename(ParsePageNrArgument(text));
  return page ? page->GetNumber() : kFailed;
}

int GetSurveyCount(const std::u16string&, void* user_data) { return SurveyCount(SurveyOf(user_data).GetName()); }

}  // namespace

// The array's size is fixed by kSurveyBuiltinCount, so a new function needs that count raised too;
// a count larger than the list would leave entries with a null name and callback for RunScript to
// register.
const SurveyBuiltin kSurveyBuiltins[kSurveyBuiltinCount] = {
    {u"GetCheck", GetCheck},       {u"GetPageNr", GetPageNr},     {u"GetValue", GetValue},
    {u"SetCheck", SetCheck},       {u"GetRowCheck", GetRowCheck}, {u"GetSurveyCount", GetSurveyCount},
};

}  // namespace px
