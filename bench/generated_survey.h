// Generated survey files for the benchmarks and the reference commands of
// bench/README.md.
#ifndef PXVIEW_BENCH_GENERATED_SURVEY_H_
#define PXVIEW_BENCH_GENERATED_SURVEY_H_

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <string>

#include "items/item_choice.h"
#include "items/item_page.h"

namespace px::bench {

// `pages` questions of six rows each (the node, its naming text and four
// options, one to be chosen), written into the temporary folder; returns its
// path, the caller removes it.
inline std::filesystem::path WriteQuestionSurvey(int pages) {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pxview_bench_" + std::to_string(pages) + "_pages.csv");
  std::ofstream out(path, std::ios::binary);
  out << "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;P;MIN;MAX;PAGE;DECISION\r\n";
  out << "C1;S1;L7;HEAD;Bench;;;;;;;;\r\n";
  int node = 1;
  for (int written = 0; written < pages; ++written) {
    int page = node++;
    out << "C1;S1;N" << page << ";L0;Frage " << page << ";;" << page << ";1;4;;;2;5\r\n";
    out << "C1;S1;N" << node++ << ";N" << page << ";Q" << page << ";T;0;;;;;;\r\n";
    for (int o = 1; o <= 4; ++o) {
      out << "C1;S1;N" << node++ << ";N" << page << ";Antwort " << o << ";O;" << o << ";;;1;1;;\r\n";
    }
  }
  return path;
}

// The demo survey's pages, cycled: a text page, a choice of five options,
// a required number and a 3x3 table (4, 7, 3 and 17 rows), in the demo's 24
// columns with its ANSI texts. Whole pages are written to `out` until it
// holds at least `rows` data rows, the head row included.
inline void WriteDemoLayoutSurvey(std::ostream& out, int rows) {
  out << "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NODE_SUB_ID;NEW_LAYER;W;P;MIN;"
         "MAX;NEXTQ;PAGE;DECISION;VALUE;CODE;INPUT_ROWS;INPUT_COLS;NUMBER_BLANK;H;IMAGE_URL;TABLE_TYPE\r\n";
  out << "PX;DEMO1;L7;HEAD;Kundenbefragung B\xE4" "ckerei M\xFCller;;;;;;;;;;;;;;;;;;;\r\n";
  int written = 1;
  int node = 0;
  int order = 0;
  // A row of the node `parent`; `tail` holds the columns from TYPE on.
  auto row = [&](int id, const std::string& parent, const std::string& text, const std::string& tail) {
    out << "PX;DEMO1;N" << id << ';' << parent << ';' << text << ';' << tail << "\r\n";
    ++written;
  };
  // A top-level node; `from_w` holds the columns from W on.
  auto page = [&](const std::string& text, const std::string& from_w) {
    int id = node += 10;
    row(id, "L0", text, ";" + std::to_string(++order) + ";;1;" + from_w);
    return "N" + std::to_string(id);
  };
  // A child row; `from_new_layer` holds the columns from NEW_LAYER on.
  auto child = [&](const std::string& parent, const std::string& text, char type, int display_order,
                   const std::string& from_new_layer) {
    row(++node, parent, text,
        std::string(1, type) + ';' + (display_order ? std::to_string(display_order) : "") + ";;" + from_new_layer);
  };
  const std::string no_more = ";;;;;;;;;;;;;;;";
  const std::string option = ";;;1;1;;;;;;;;;;;";
  for (int kind = 0; written < rows; kind = (kind + 1) % 4) {
    std::string round = std::to_string(order / 4 + 1);
    if (kind == 0) {
      std::string text = page("Willkommen bei der B\xE4" "ckerei M\xFCller (" + round + ")", ";;;;;3;1;;;;;;;;");
      child(text, "Willkommen " + round, 'T', 0, no_more);
      child(text, "Vielen Dank, dass Sie an unserer kurzen Befragung teilnehmen.", 'T', 1, no_more);
      child(text, "Die Befragung dauert etwa f\xFCnf Minuten.", 'T', 2, no_more);
    } else if (kind == 1) {
      std::string choice = page("Wie oft kaufen Sie bei uns ein?", ";5;;;;2;5;;;;;;;;");
      child(choice, "H\xE4ufigkeit " + round, 'T', 0, no_more);
      const char* options[] = {"T\xE4glich", "Mehrmals pro Woche", "Einmal pro Woche", "Seltener", "Nie"};
      for (int i = 0; i < 5; ++i) child(choice, options[i], 'O', i + 1, option);
    } else if (kind == 2) {
      std::string number = page("Wie viele Personen leben in Ihrem Haushalt?", ";;;;;0;3;;;;;;;;");
      child(number, "Haushalt " + round, 'T', 0, no_more);
      child(number, "Personen", 'A', 1, ";;;1;;;;;;;1;20;2;;;");
    } else {
      std::string table = page("Wie zufrieden sind Sie mit \x85", "3;3;;;;4;6;;;;;;;;");
      child(table, "Zufriedenheit " + round, 'T', 0, no_more);
      int cell = 0;
      for (const char* head : {"", "gut", "mittel", "schlecht"}) child(table, head, 'T', ++cell, no_more);
      for (const char* label : {"der Frische", "der Freundlichkeit", "den Preisen"}) {
        child(table, label, 'T', ++cell, no_more);
        for (int i = 0; i < 3; ++i) child(table, "", 'O', ++cell, option);
      }
    }
  }
}

inline std::filesystem::path WriteDemoLayoutSurvey(int rows) {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pxview_bench_demo_" + std::to_string(rows) + "_rows.csv");
  std::ofstream out(path, std::ios::binary);
  WriteDemoLayoutSurvey(out, rows);
  return path;
}

// The interviewer picks the first option the view shows (none on a null
// page or one without options).
inline void AnswerFirstOption(CItemPage* page) {
  if (!page) return;
  for (int i = 0; i < page->GetChildCount(); ++i) {
    CItem* item = page->GetItem(i, true);
    if (item->GetKind() == kItemOption) {
      item->SetShown(true);
      static_cast<CItemChoice*>(item)->SetSelected(true);
      return;
    }
  }
}

}  // namespace px::bench

#endif  // PXVIEW_BENCH_GENERATED_SURVEY_H_
