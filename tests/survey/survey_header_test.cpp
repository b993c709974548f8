#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/message.h"
#include "survey/csv_table.h"
#include "survey/survey_column.h"
#include "survey/survey_fixture.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

TEST(ReadSurveyHeader, NameComesFromAHeadRowAmongTheFirstRowsElseTheTitle) {
  struct Case {
    const char* file;
    bool ok;
    const char16_t* name;
  } cases[] = {
      {"list_head_first.csv", true, u"Markenstudie \u00C4rzte"},
      {"list_head_later.csv", true, u"list_head_later"},
      {"list_commas.csv", true, u"Komma"},  // too few ";" to count: every byte read is used
      {"missing.csv", false, u"before"},
  };
  for (const Case& c : cases) {
    CUmfrage survey;
    survey.SetName(u"before");
    EXPECT_EQ(survey.ReadSurveyHeader(SurveyFixture(c.file)), c.ok) << c.file;
    EXPECT_EQ(survey.GetName(), c.name) << c.file;
    if (c.ok) {
      EXPECT_EQ(survey.GetSurveyId(), u"S1");
    }
  }
}

TEST(ReadSurveyHeader, EndsOnAnyInput) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "pxview_header_test";
  std::filesystem::create_directories(dir);
  const std::string alphabet("\r\n;,\"\0abcL", 10);
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(1 + random() % 3000, '\0');
    for (char& b : bytes) b = alphabet[random() % alphabet.size()];
    std::filesystem::path path = dir / "junk.csv";
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
    MessageRecorder messages;
    CUmfrage survey;
    survey.ReadSurveyHeader(Utf8ToUtf16(path.string()));  // must return; the result does not matter
  }
  std::filesystem::remove_all(dir);
}

TEST(LogicFile, PathIsTheSurveyPathWithTheExtensionReplaced) {
  EXPECT_EQ(LogicFilePath(u"\\Surveys\\Brand.CSV"), u"\\Surveys\\Brand.pxl");
  EXPECT_EQ(LogicFilePath(u"/data/CsvFiles/a.csv"), u"/data/CsvFiles/a.pxl");
  // Folders named like the extension stay; a name without the extension has no logic file.
  EXPECT_EQ(LogicFilePath(u"/data/csv_files/Brand.CsV"), u"/data/csv_files/Brand.pxl");
  EXPECT_EQ(LogicFilePath(u"\\Surveys\\my.csv\\b.csv"), u"\\Surveys\\my.csv\\b.pxl");
  EXPECT_EQ(LogicFilePath(u"/data/mycsv"), u"");
  EXPECT_EQ(LogicFilePath(u"/data/a.csv/survey"), u"");
  EXPECT_EQ(LogicFilePath(u"/data/a.csv.bak"), u"");
  EXPECT_EQ(FileTitle(u"/data/my.survey.csv"), u"my.survey");
  EXPECT_EQ(FileTitle(u"C:\\x\\name"), u"name");
  EXPECT_EQ(FileTitle(u"/a.b/name"), u"name");
}

TEST(LogicFile, OpenReportsWhetherItWasFound) {
  CUmfrage survey;
  bool found = false;
  ASSERT_TRUE(survey.Open(SurveyFixture("with_logic.csv"), &found));
  EXPECT_TRUE(found);
  ASSERT_TRUE(survey.Open(SurveyFixture("page_order.csv"), &found));
  EXPECT_FALSE(found);
}

TEST(FindRow, KeepsRowOrderAndSkipsRowsOfOtherSurveys) {
  CUmfrage survey;
  ASSERT_TRUE(survey.table().Open(std::filesystem::path(SurveyFixture("foreign_child.csv"))));
  ASSERT_TRUE(survey.ReadKeys(1));
  // Rows: 0 head, 1 N1, 2 N11, 3 N12, 4 N13, 5 N14 (survey S9).
  EXPECT_EQ(survey.FindRow(kColParentNodeId, u"N1", 0), 2);
  EXPECT_EQ(survey.FindRow(kColParentNodeId, u"N1", 3), 3);
  EXPECT_EQ(survey.FindRow(kColParentNodeId, u"N1", 5), -1);  // N14 belongs to another survey
  EXPECT_EQ(survey.FindRow(kColNodeId, u"N14", 0), -1);
  EXPECT_EQ(survey.FindRow(kColNodeId, u"N13", 0), 4);
  EXPECT_EQ(survey.FindRow(kColImageUrl, u"", 0), -1);  // missing column
  EXPECT_EQ(survey.GetColumnValue(kColImageUrl, 1), nullptr);
  EXPECT_EQ(survey.GetChildRows(u"N1"), (std::vector<int>{2, 3, 4}));
}

// Every kind of broken file fails to load without crashing or hanging.
TEST(MalformedSurvey, FailsCleanly) {
  std::string header = "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;PAGE;DECISION;TYPE;SURVEY_TEXT\r\n";
  std::string page = "C1;S1;N1;L0;3;1;;Page\r\n";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", header},
      {"header without line end", "COMPANY_ID;SURVEY_ID;NODE_ID"},
      {"key columns missing", "NODE_ID;PARENT_NODE_ID;PAGE;DECISION\r\nN1;L0;3;1\r\nN2;L0;3;1\r\n"},
      {"unbalanced quote", header + page + "C1;S1;N2;L0;3;1;;\"open\r\nC1;S1;N3;L0;3;1;;x\r\n"},
      {"huge field", header + page + "C1;S1;N2;L0;3;1;;" + std::string(200000, 'x') + "\r\n"},
      {"binary junk", std::string("\x00\xff\x01\xfe;;\r\n\x80\x00\x7f", 12)},
      {"only one data row", header + page},
      {"cycle of cells", header +
           "C1;S1;N1;L0;4;6;;T\r\nC1;S1;N2;N1;;;T;Rows\r\nC1;S1;N5;N1;;;C;c\r\n"
           "C1;S1;N0;N5;;;I;i\r\nC1;S1;N5;N5;;;C;loop\r\n"},
      {"deep numbers", header + page + "C1;S1;N2;L0;99999999999999999999;-99999999999999999;;\r\n"},
  };
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "pxview_malformed_test";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    std::filesystem::path path = dir / "broken.csv";
    std::ofstream(path, std::ios::binary).write(c.bytes.data(), c.bytes.size());
    MessageRecorder messages;
    CUmfrage survey;
    bool logic = false;
    EXPECT_FALSE(survey.Open(Utf8ToUtf16(path.string()), &logic)) << c.what;
    EXPECT_EQ(survey.GetPageCount(), 0) << c.what;
    survey.ReadSurveyHeader(Utf8ToUtf16(path.string()));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace px

namespace px {
namespace {

TEST(DisplayOrder, ReadsADecimalNumberWithCommaOrPoint) {
  struct Case {
    const char* field;
    double order;
  } cases[] = {{"2,5", 2.5}, {"2.5", 2.5}, {" -1,5x", -1.5}, {"+3", 3},  {"", 0},
               {"abc", 0},   {"nan", 0},   {"inf", 0},       {"1e3", 1}, {"7", 7}};
  for (const Case& c : cases) {
    std::string bytes = std::string("DISPLAY_ORDER;X\r\n") + c.field + ";x\r\n";
    CUmfrage survey;
    ASSERT_TRUE(survey.table().OpenMemory(bytes.data(), bytes.size()));
    EXPECT_DOUBLE_EQ(survey.GetDisplayOrder(0), c.order) << c.field;
  }
}

// Digits alone take a shorter way, which must read them as the long one does.
TEST(DisplayOrder, DigitsAloneReadAsTheirNumber) {
  struct Case {
    const char* field;
    double order;
  } cases[] = {{"0", 0},           {"007", 7},     {"42", 42},          {"123456789", 123456789},
               {"1234567890", 1234567890.0}, {"99999999999", 99999999999.0}, {"12a", 12}, {"1 ", 1}};
  for (const Case& c : cases) {
    std::string bytes = std::string("DISPLAY_ORDER;X\r\n") + c.field + ";x\r\n";
    CUmfrage survey;
    ASSERT_TRUE(survey.table().OpenMemory(bytes.data(), bytes.size()));
    EXPECT_DOUBLE_EQ(survey.GetDisplayOrder(0), c.order) << c.field;
  }
}

}  // namespace
}  // namespace px
