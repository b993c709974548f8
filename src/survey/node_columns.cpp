#include "survey/node_columns.h"

namespace px {

const char* SurveyColumnName(int column) {
  static const char* const kNames[] = {
      "COMPANY_ID", "SURVEY_ID", "NODE_ID", "PARENT_NODE_ID", "SURVEY_TEXT", "TYPE",
      "DISPLAY_ORDER", "NODE_SUB_ID", "NEW_LAYER", "W", "P", "MIN", "MAX", "NEXTQ", "PAGE",
      "DECISION", "VALUE", "CODE", "INPUT_ROWS", "INPUT_COLS", "NUMBER_BLANK", "H", "IMAGE_URL",
      "TABLE_TYPE"};
  return column >= 0 && column < 24 ? kNames[column] : "";
}

}  // namespace px
