// The demo survey's bytes and the logic file written for it in
// tests/data/document, for tests that copy them into a temporary folder
// (empty when a file cannot be read), and a scenario that answers it.
#ifndef PXVIEW_TESTS_TESTING_DEMO_SURVEY_H_
#define PXVIEW_TESTS_TESTING_DEMO_SURVEY_H_

#include <string>

#include "platform/files.h"

namespace px::testing {

// The demo survey answered from the first page to the last. Page 3 needs an
// option and page 5 a number, so Next is refused there once.
inline constexpr char kDemoInterview[] = R"(# one interview of the demo survey
expect-page Willkommen
next
next
next
check N303
next
check N402
check N405
type N451 Kaffee
next
next
type N502 3
next
back
expect-page Haushalt
next
type N602 Mehr Vollkorn\nbitte
next
check N715
check N720
check N725
next
clock
next
photo N903
next
record Sprachnotiz
wait 2
record Sprachnotiz
next
expect-page Ende
next
)";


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
