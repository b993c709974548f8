// Loads a fixture survey of tests/data/survey/logic with a logic file written
// by the test beside a copy of it, as a survey author ships the two.
#ifndef PXVIEW_TESTS_SURVEY_LOGIC_FIXTURE_H_
#define PXVIEW_TESTS_SURVEY_LOGIC_FIXTURE_H_

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "items/item_page.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "testing/temp_folder.h"

namespace px {

// A logic file: the header TYPE;PAGE;ITEM;CODE and `rows` written
// "type;page;item;code". The code is all after the third ";" and is written
// in double quotes, as scripts hold the separator.
inline std::string LogicFile(const std::vector<std::string>& rows) {
  std::string text = "TYPE;PAGE;ITEM;CODE\r\n";
  for (const std::string& row : rows) {
    size_t at = 0;
    for (int i = 0; i < 3 && at != std::string::npos; ++i) at = row.find(';', at + (i ? 1 : 0));
    text += at == std::string::npos ? row : row.substr(0, at + 1) + '"' + row.substr(at + 1) + '"';
    text += "\r\n";
  }
  return text;
}

// A fresh temporary folder for survey files.
inline std::unique_ptr<testing::TempFolder> SurveyFolder() { return std::make_unique<testing::TempFolder>(); }

class LogicSurvey {
 public:
  // Copies the fixture `survey_file` into a fresh folder, writes `logic` as
  // its logic file (the same name with ".pxl") unless it is empty, and opens
  // the copy. Returns what Open returns.
  bool Load(const std::string& survey_file, const std::string& logic) {
    std::filesystem::path source = std::filesystem::path(PX_TEST_DATA_DIR) / "survey" / "logic" / survey_file;
    std::filesystem::copy_file(source, folder->path() / survey_file);
    if (!logic.empty()) {
      folder->Write(std::filesystem::path(survey_file).replace_extension(".pxl"), logic);
    }
    return survey.Open(Utf8ToUtf16((folder->path() / survey_file).string()), &logic_found);
  }

  // The names of the pages in page-list order, separated by blanks.
  std::string PageNames() const {
    std::string names;
    for (int i = 0; i < survey.GetPageCount(); ++i) names += Name(survey.GetPage(i));
    return Trimmed(names);
  }

  // The names of the visited pages, oldest first.
  std::string History() const {
    std::string names;
    for (int i = 0; i < survey.GetHistoryCount(); ++i) names += Name(survey.GetHistoryPage(i));
    return Trimmed(names);
  }

  std::unique_ptr<testing::TempFolder> folder = SurveyFolder();
  CUmfrage survey;
  bool logic_found = false;

 private:
  static std::string Name(const CItemPage* page) { return (page ? Utf16ToUtf8(page->GetName()) : "-") + " "; }
  static std::string Trimmed(std::string names) {
    if (!names.empty()) names.pop_back();
    return names;
  }
};

}  // namespace px

#endif  // PXVIEW_TESTS_SURVEY_LOGIC_FIXTURE_H_
