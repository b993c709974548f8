// A generated survey file for the benchmarks: `pages` questions of six rows
// each (the node, its naming text and four options, one to be chosen).
#ifndef PXVIEW_BENCH_GENERATED_SURVEY_H_
#define PXVIEW_BENCH_GENERATED_SURVEY_H_

#include <filesystem>
#include <fstream>
#include <string>

#include "items/item_choice.h"
#include "items/item_page.h"

namespace px::bench {

// Writes the survey into the temporary folder and returns its path; the
// caller removes it.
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
