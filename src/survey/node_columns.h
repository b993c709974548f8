// Column numbers of the survey definition file as the engine uses them.
// Temporary until survey_column.h lands.
#ifndef PXVIEW_SURVEY_NODE_COLUMNS_H_
#define PXVIEW_SURVEY_NODE_COLUMNS_H_

namespace px {

enum NodeColumn : int {
  kColCompanyId, kColSurveyId, kColNodeId, kColParentNodeId, kColSurveyText, kColType,
  kColDisplayOrder, kColNodeSubId, kColNewLayer, kColW, kColP, kColMin, kColMax, kColNextQ,
  kColPage, kColDecision, kColValue, kColCode, kColInputRows, kColInputCols, kColNumberBlank,
  kColH, kColImageUrl, kColTableType,
};

// The header name of a column.
const char* SurveyColumnName(int column);

}  // namespace px

#endif  // PXVIEW_SURVEY_NODE_COLUMNS_H_
