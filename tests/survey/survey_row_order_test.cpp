// The survey releases its table's storage while it builds the pages, a
// block once no page left to build can read it. Whatever the order of the
// rows in the file, and wherever a page's rows lie, the survey built is the
// same as from the rows in node order.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "document/survey_dump.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

// Closed questions of four options each, the first option with an attached
// text field, with texts long enough that the rows fill several blocks.
std::vector<std::string> QuestionRows(int questions) {
  const std::string padding(90, 'p');
  std::vector<std::string> rows;
  int node = 1;
  for (int q = 0; q < questions; ++q) {
    const std::string page = "N" + std::to_string(node++);
    rows.push_back("C1;S1;" + page + ";L0;Frage " + std::to_string(q) + padding + ";;" + std::to_string(q) +
                   ";1;4;;;2;5;;");
    rows.push_back("C1;S1;N" + std::to_string(node++) + ";" + page + ";Q" + std::to_string(q) + ";T;0;;;;;;;;");
    for (int o = 1; o <= 4; ++o) {
      const std::string option = "N" + std::to_string(node++);
      rows.push_back("C1;S1;" + option + ";" + page + ";Antwort " + std::to_string(o) + padding + ";O;" +
                     std::to_string(o) + ";;;1;1;;;;");
      if (o == 1) rows.push_back("C1;S1;N" + std::to_string(node++) + ";" + option + ";anders;I;1;;;;;;;T;0");
    }
  }
  return rows;
}

std::string OpenedDump(const testing::TempFolder& folder, const std::string& name,
                       const std::vector<std::string>& rows) {
  const std::filesystem::path path = folder.path() / name;
  {
    std::ofstream out(path, std::ios::binary);
    out << "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;P;MIN;MAX;PAGE;"
           "DECISION;H;IMAGE_URL\r\n"
           "C1;S1;L7;HEAD;Reihenfolge;;;;;;;;;;\r\n";
    for (const std::string& row : rows) out << row << "\r\n";
  }
  MessageRecorder messages;
  CUmfrage survey;
  bool logic = false;
  if (!survey.Open(Utf8ToUtf16(path.string()), &logic)) return "not opened";
  return DumpSurvey(survey);
}

TEST(SurveyRowOrder, AnyOrderOfTheRowsBuildsTheSameSurvey) {
  testing::TempFolder folder;
  const std::vector<std::string> in_order = QuestionRows(4000);  // about 3 MB
  const std::string expected = OpenedDump(folder, "in_order.csv", in_order);
  ASSERT_NE(expected, "not opened");
  ASSERT_NE(expected.find("Frage 3999"), std::string::npos);

  std::vector<std::string> reversed(in_order.rbegin(), in_order.rend());
  std::vector<std::string> pages_last = in_order;
  std::stable_partition(pages_last.begin(), pages_last.end(),
                        [](const std::string& row) { return row.find(";L0;") == std::string::npos; });
  std::vector<std::string> pages_first = in_order;
  std::stable_partition(pages_first.begin(), pages_first.end(),
                        [](const std::string& row) { return row.find(";L0;") != std::string::npos; });
  // The attached fields, a level further down, far from their options.
  std::vector<std::string> fields_first = in_order;
  std::stable_partition(fields_first.begin(), fields_first.end(),
                        [](const std::string& row) { return row.find(";I;") != std::string::npos; });
  const std::vector<std::pair<const char*, std::vector<std::string>>> orders = {
      {"reversed.csv", reversed},
      {"pages_last.csv", pages_last},
      {"pages_first.csv", pages_first},
      {"fields_first.csv", fields_first},
  };
  for (const auto& [name, rows] : orders) EXPECT_EQ(OpenedDump(folder, name, rows), expected) << name;
}

}  // namespace
}  // namespace px
