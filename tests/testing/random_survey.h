// Small random surveys for round-trip tests: a survey definition file, its
// logic file and a scenario that plays it, all from one seed. The surveys
// mix text pages, single and multiple choice, numeric fields and tables,
// with display orders, merged screens, jumps (also to pages that do not
// exist), repeated page names, a position field that is a text page, and
// logic rows that hide pages, rows and items, set conditions, widths, scripts
// and random rows. Every generated survey loads; the scenario answers the
// first page (always a single choice) and then only taps Next.
#ifndef PXVIEW_TESTS_TESTING_RANDOM_SURVEY_H_
#define PXVIEW_TESTS_TESTING_RANDOM_SURVEY_H_

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace px::testing {

struct GeneratedSurvey {
  std::string csv;       // CP1252 (ASCII here), ";"-separated, CR LF
  std::string logic;     // the logic file beside it
  std::string scenario;  // pxsurvey run steps
};

namespace random_survey_detail {

// One survey node row by column name; columns not named stay empty. Every
// row carries the same keys.
using Row = std::map<std::string, std::string>;

inline std::string Line(Row row) {
  static const char* const kColumns[] = {
      "COMPANY_ID", "SURVEY_ID", "NODE_ID", "PARENT_NODE_ID", "SURVEY_TEXT", "TYPE", "DISPLAY_ORDER", "NODE_SUB_ID",
      "NEW_LAYER", "W", "P", "MIN", "MAX", "NEXTQ", "PAGE", "DECISION", "VALUE", "CODE", "INPUT_ROWS", "INPUT_COLS",
      "NUMBER_BLANK", "H", "IMAGE_URL", "TABLE_TYPE"};
  row["COMPANY_ID"] = "PX";
  row["SURVEY_ID"] = "R1";
  std::string line;
  for (const char* column : kColumns) line += (line.empty() ? "" : ";") + row[column];
  return line + "\r\n";
}

enum Kind { kText, kSingle, kMulti, kNumber, kTable };

}  // namespace random_survey_detail

inline GeneratedSurvey RandomSurvey(unsigned seed) {
  using namespace random_survey_detail;
  std::mt19937 random(seed);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto chance = [&pick](int percent) { return pick(100) < percent; };

  const int count = 3 + pick(6);  // at most 8 pages keeps node ids of one length
  std::string csv;
  std::string logic = "TYPE;PAGE;ITEM;CODE\r\n";
  if (chance(80)) {
    csv += Line({{"NODE_ID", chance(50) ? "L7" : "L9"}, {"PARENT_NODE_ID", "HEAD"},
                 {"SURVEY_TEXT", "Umfrage " + std::to_string(seed)}});
  }
  std::vector<int> orders(count);
  for (int i = 0; i < count; ++i) orders[i] = i == 0 ? 0 : 1 + pick(count);
  // Pages in their order (then node id). A page that continues the screen
  // (NEW_LAYER 0) absorbs the one before it, which then is gone; the second
  // page never does, so the scenario finds the first page's option.
  std::vector<int> sorted;
  for (int i = 0; i < count; ++i) sorted.push_back(i);
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return orders[a] < orders[b]; });
  // A table keeps its grid only when it absorbs nothing.
  std::vector<Kind> kinds(count, kSingle);
  for (int i = 1; i < count; ++i) kinds[i] = static_cast<Kind>(pick(5));
  std::vector<bool> continues(count, false), absorbed(count, false);
  for (int k = 2; k < count; ++k) {
    continues[sorted[k]] = kinds[sorted[k]] != kTable && chance(20);
    if (continues[sorted[k]]) absorbed[sorted[k - 1]] = true;
  }

  std::string first_option;
  for (int i = 0; i < count; ++i) {
    const int base = (i + 1) * 100;
    const std::string id = "N" + std::to_string(base);
    const Kind kind = kinds[i];
    std::string name = "P" + std::to_string(i);
    if (kind == kText && chance(25)) name = "Info";  // page names may repeat
    if (kind == kText && chance(15)) name = "gpsx" + std::to_string(i);  // a position field
    Row page{{"NODE_ID", id}, {"PARENT_NODE_ID", "L0"}, {"SURVEY_TEXT", "Seite " + std::to_string(i)},
             {"DISPLAY_ORDER", std::to_string(orders[i])},
             {"NEW_LAYER", continues[i] ? "0" : "1"}};
    if (kind != kText && chance(40)) page["NEXTQ"] = std::to_string(count - 1 + pick(4));
    std::string rows;
    int child = base;
    auto add = [&](Row row) {
      row["NODE_ID"] = "N" + std::to_string(++child);
      row["PARENT_NODE_ID"] = id;
      rows += Line(row);
      return row["NODE_ID"];
    };
    // Commands find neither absorbed pages nor position fields.
    const bool commands = !absorbed[i] && name.rfind("gpsx", 0) != 0;
    auto command = [&](const std::string& type, const std::string& item, const std::string& code) {
      if (commands) logic += type + ";" + name + ";" + item + ";" + code + "\r\n";
    };
    add({{"SURVEY_TEXT", name}, {"TYPE", "T"}});
    switch (kind) {
      case kText:
        page["PAGE"] = "3", page["DECISION"] = "1";
        add({{"SURVEY_TEXT", "Zeile " + std::to_string(i)}, {"TYPE", "T"}, {"DISPLAY_ORDER", "1"}});
        break;
      case kSingle:
      case kMulti: {
        const int options = 2 + pick(3);
        page["PAGE"] = "2", page["DECISION"] = "5", page["P"] = std::to_string(options);
        if (chance(30)) page["NODE_SUB_ID"] = std::to_string(pick(2));
        for (int o = 0; o < options; ++o) {
          Row option{{"SURVEY_TEXT", "Antwort " + std::to_string(o)}, {"TYPE", kind == kSingle ? "O" : "C"},
                     {"DISPLAY_ORDER", std::to_string(o + 1)}};
          if (kind == kSingle && chance(25)) option["NEXTQ"] = std::to_string(1 + pick(count + 1));
          std::string option_id = add(option);
          if (i == 0 && o == 0) first_option = option_id;
        }
        if (chance(30)) {
          add({{"TYPE", "B"}, {"DISPLAY_ORDER", "0.5"}, {"IMAGE_URL", "bild.png"},
               {"TABLE_TYPE", "2"}});
        }
        if (i > 0 && chance(30)) command("thisItem", "1", chance(50) ? "return 0;" : "return 1;");
        if (i > 0 && chance(20)) command("hideItem", "0", "");
        if (chance(20)) command("rndRow", "1", "");
        break;
      }
      case kNumber:
        page["PAGE"] = "0", page["DECISION"] = "3";
        add({{"TYPE", "A"}, {"DISPLAY_ORDER", "1"}, {"INPUT_ROWS", "1"}, {"INPUT_COLS", "20"}, {"NUMBER_BLANK", "2"},
             {"H", "I"}});
        if (chance(30)) command("hideEdit", "0", "");
        break;
      case kTable: {
        const int answers = 2 + pick(2), data_rows = 1 + pick(3);
        page["PAGE"] = "4", page["DECISION"] = "6";
        page["W"] = std::to_string(answers), page["P"] = std::to_string(data_rows);
        int order = 0;
        add({{"TYPE", "T"}, {"DISPLAY_ORDER", std::to_string(++order)}});
        for (int a = 0; a < answers; ++a) {
          add({{"SURVEY_TEXT", "Spalte " + std::to_string(a)}, {"TYPE", "T"}, {"DISPLAY_ORDER", std::to_string(++order)}});
        }
        for (int r = 0; r < data_rows; ++r) {
          add({{"SURVEY_TEXT", "Zeile " + std::to_string(r)}, {"TYPE", "T"}, {"DISPLAY_ORDER", std::to_string(++order)}});
          for (int a = 0; a < answers; ++a) add({{"TYPE", "O"}, {"DISPLAY_ORDER", std::to_string(++order)}});
        }
        if (chance(40)) command("columnsize", "", std::to_string(100 + pick(50)));
        if (chance(40)) command("nosaveRow", std::to_string(1 + pick(data_rows)), "");
        if (data_rows > 1 && chance(30)) command("hideRow", "2", "");
        if (chance(30)) command("tabhead", "2", "");
        break;
      }
    }
    if (i > 0) {
      if (kind != kText && chance(20)) command("hide", "", "1");
      if (chance(15)) command("thisQ", "", "return 1;");
      if (chance(15)) command("set", "", "\"int a = 1; return a;\"");
      if (chance(15)) command("print", "", "return 3;");
      if (chance(15)) command("reset", "", "1");
    }
    csv += Line(page) + rows;
  }

  GeneratedSurvey survey;
  survey.csv =
      "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NODE_SUB_ID;NEW_LAYER;W;P;MIN;MAX;"
      "NEXTQ;PAGE;DECISION;VALUE;CODE;INPUT_ROWS;INPUT_COLS;NUMBER_BLANK;H;IMAGE_URL;TABLE_TYPE\r\n" + csv;
  survey.logic = logic;
  survey.scenario = "check " + first_option + "\n";
  for (int i = 0; i < count + 3; ++i) survey.scenario += "next\n";
  return survey;
}

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_RANDOM_SURVEY_H_
