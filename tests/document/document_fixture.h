// The demo survey copied into a temporary folder, optionally with the logic
// file of tests/data/document, for tests that convert it.
#ifndef PXVIEW_TESTS_APP_DOCUMENT_DOCUMENT_FIXTURE_H_
#define PXVIEW_TESTS_APP_DOCUMENT_DOCUMENT_FIXTURE_H_

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "platform/files.h"
#include "platform/text.h"
#include "survey/survey_fixture.h"
#include "survey/umfrage.h"
#include "testing/demo_survey.h"
#include "testing/temp_folder.h"

namespace px {

// The names in `folder`, sorted.
inline std::set<std::string> FolderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// `bytes` with the first `from` replaced by `to`.
inline std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
  size_t at = bytes.find(from);
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

}  // namespace px

#endif  // PXVIEW_TESTS_APP_DOCUMENT_DOCUMENT_FIXTURE_H_
