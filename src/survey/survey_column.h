// The columns of a survey definition file that the survey engine knows, by the
// number the program gives them. A column is found in a file by its header
// name, so the order of the columns in the file does not matter.
#ifndef PXVIEW_SURVEY_SURVEY_COLUMN_H_
#define PXVIEW_SURVEY_SURVEY_COLUMN_H_

namespace px {

enum SurveyColumnNumber : int {
  kColCompanyId,     // key of the company; the same in every row of a survey
  kColSurveyId,      // key of the survey; the same in every row
  kColNodeId,        // "L<language>" on the head row, else "N<number>"
  kColParentNodeId,  // "HEAD" on the head row, "L0" on top-level nodes
  kColSurveyText,    // question, option or text line; the survey's name on the head row
  kColType,          // first character: kind of a child row
  kColDisplayOrder,  // decimal number, "," accepted as decimal point
  kColNodeSubId,     // random order of answer rows
  kColNewLayer,      // 0 = shares the screen with the node before
  kColW,             // table: answer columns
  kColP,             // question: answer rows it must have; table: answer rows
  kColMin,
  kColMax,
  kColNextQ,         // jump target, 0 = none
  kColPage,          // top-level node: page kind, with DECISION
  kColDecision,
  kColValue,         // named, never read
  kColCode,          // named, never read
  kColInputRows,
  kColInputCols,
  kColNumberBlank,
  kColH,             // first character: "I" numeric or "T" text field
  kColImageUrl,
  kColTableType,     // first character
  kSurveyColumnCount
};

// The header names, indexed by SurveyColumnNumber, compared byte for byte.
extern const char* const SurveyColumn[kSurveyColumnCount];

// SurveyColumn[column], or "" for a number outside the table.
const char* SurveyColumnName(int column);

}  // namespace px

#endif  // PXVIEW_SURVEY_SURVEY_COLUMN_H_
