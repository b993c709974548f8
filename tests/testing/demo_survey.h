// The demo survey's bytes and the logic file written for it in
// tests/data/document, for tests that copy them into a temporary folder.
// Empty when a file cannot be read.
#ifndef PXVIEW_TESTS_TESTING_DEMO_SURVEY_H_
#define PXVIEW_TESTS_TESTING_DEMO_SURVEY_H_

#include <string>

#include "platform/files.h"

namespace px::testing {

inline std::string DemoSurveyBytes() {
  std::string bytes;
  ReadWholeFile(std::string(PX_SOURCE_DIR) + "/resources/demo/Baeckerei.csv", &bytes);
  return bytes;
}

inline std::string DemoLogicBytes() {
  std::string bytes;
  ReadWholeFile(std::string(PX_TEST_DATA_DIR) + "/document/Baeckerei.pxl", &bytes);
  return bytes;
}

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_DEMO_SURVEY_H_
