// Shared helpers for tests that load survey definition fixtures.
#ifndef PXVIEW_TESTS_SURVEY_SURVEY_FIXTURE_H_
#define PXVIEW_TESTS_SURVEY_SURVEY_FIXTURE_H_

#include <string>
#include <vector>

#include "items/item_page.h"
#include "platform/text.h"
#include "survey/umfrage.h"

namespace px {

inline std::u16string SurveyFixture(const std::string& name) {
  return Utf8ToUtf16(std::string(PX_TEST_DATA_DIR) + "/survey/" + name);
}

// "<number> <name>" per page, then "position <name>" per position field.
inline std::vector<std::string> Outline(const CUmfrage& survey) {
  std::vector<std::string> lines;
  for (int i = 0; i < survey.GetPageCount(); ++i) {
    CItemPage* page = survey.GetPage(i);
    lines.push_back(std::to_string(page->GetNumber()) + " " + Utf16ToUtf8(page->GetName()));
  }
  for (int i = 0; i < survey.GetPositionFieldCount(); ++i) {
    lines.push_back("position " + Utf16ToUtf8(survey.GetPositionField(i)->GetName()));
  }
  return lines;
}

}  // namespace px

#endif  // PXVIEW_TESTS_SURVEY_SURVEY_FIXTURE_H_
