#include "survey/survey_column.h"

#include <gtest/gtest.h>

#include "survey/csv_table.h"

namespace px {
namespace {

// A file with every known column in reverse order and one unknown column finds
// each column by name at its place in that file.
TEST(SurveyColumn, EveryNameIsFoundWhereverTheFileHasIt) {
  std::string header = "EXTRA";
  for (int c = kSurveyColumnCount - 1; c >= 0; --c) header += std::string(";") + SurveyColumn[c];
  header += "\r\n";
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(header.data(), header.size()));
  for (int c = 0; c < kSurveyColumnCount; ++c) {
    EXPECT_EQ(table.FindColumn(SurveyColumnName(c)), kSurveyColumnCount - c) << SurveyColumn[c];
  }
}

TEST(SurveyColumn, NamesKeepTheirFixedNumbers) {
  EXPECT_STREQ(SurveyColumn[kColCompanyId], "COMPANY_ID");
  EXPECT_STREQ(SurveyColumn[kColDisplayOrder], "DISPLAY_ORDER");
  EXPECT_STREQ(SurveyColumn[kColNextQ], "NEXTQ");
  EXPECT_STREQ(SurveyColumn[kColValue], "VALUE");
  EXPECT_STREQ(SurveyColumn[kColTableType], "TABLE_TYPE");
  EXPECT_STREQ(SurveyColumnName(-1), "");
  EXPECT_STREQ(SurveyColumnName(kSurveyColumnCount), "");
}

}  // namespace
}  // namespace px
