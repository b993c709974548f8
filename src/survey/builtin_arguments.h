// The argument texts of the survey's built-in functions as scripts write them:
// page names between apostrophes, then positions (counted from 0) or names.
// Each parser returns false when the text lacks a part its form needs.
#ifndef PXVIEW_SURVEY_BUILTIN_ARGUMENTS_H_
#define PXVIEW_SURVEY_BUILTIN_ARGUMENTS_H_

#include <string>

namespace px {

// GetCheck and SetCheck: 'page', k, n (k = c for the n-th checkbox, o for the
// n-th option) or 'page', name.
struct AnswerArgument {
  std::u16string page;
  bool by_name = false;
  std::u16string name;
  int kind = 0;  // kItemCheckbox or kItemOption
  int position = 0;
};
bool ParseAnswerArgument(const std::u16string& text, AnswerArgument* out);

// GetRowCheck: 'table', row, column or 'table', 'rowname', column.
struct RowCheckArgument {
  std::u16string page;
  bool by_name = false;
  std::u16string row_name;
  int row = 0;
  int column = 0;
};
bool ParseRowCheckArgument(const std::u16string& text, RowCheckArgument* out);

// GetValue: 'page', n (the n-th input field) or 'page', 'name'.
struct ValueArgument {
  std::u16string page;
  bool by_name = false;
  std::u16string name;
  int position = 0;
};
bool ParseValueArgument(const std::u16string& text, ValueArgument* out);

// GetPageNr: the page name is the whole text without its apostrophes.
std::u16string ParsePageNrArgument(const std::u16string& text);

}  // namespace px

#endif  // PXVIEW_SURVEY_BUILTIN_ARGUMENTS_H_
