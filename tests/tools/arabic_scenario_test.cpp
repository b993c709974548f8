// An interview in Arabic through pxsurvey run: every caption and message the
// interviewer sees is Arabic, with no English left over and no raw
// numeric reference. The survey is UTF-8 without a byte-order mark, as an
// editor saves it; it is read as UTF-8 because the default code page cannot
// read it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::RunPxsurvey;

constexpr char kInterview[] = R"(next
next
check N304
type N351 مخبز آخر
next
next
type N502 3
next
check N714
check N718
check N720
next
clock
wait 5
clock
next
photo N903 cancel
photo N903
cancel no
cancel yes
)";

bool HasLatinLetter(const std::string& text) {
  for (char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  }
  return false;
}

TEST(ArabicScenario, CaptionsAndMessagesAreArabic) {
  testing::TempFolder folder;
  std::string survey;
  ASSERT_TRUE(ReadWholeFile(std::string(PX_TEST_DATA_DIR) + "/survey/arabic.csv", &survey));
  const std::string settings = folder.Write("settings.ini", "[DATA]\ndeviceID=00A1B2\nbutton_back=1\nbutton_cancel=1\n").string();
  auto run = RunPxsurvey({"run", folder.Write("arabic.csv", survey).string(), "--scenario",
                          folder.Write("s.txt", kInterview).string(), "--settings", settings, "--workroot",
                          (folder.path() / "root").string()},
                         {{"PXVIEW_SCREEN", "480x800@192"}});
  ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  std::istringstream lines(run.out);
  std::string line;
  int messages = 0;
  int captions = 0;
  std::vector<std::string> pages;
  while (std::getline(lines, line)) {
    if (line.rfind("page ", 0) == 0) {
      pages.push_back(line.substr(line.find(' ', 5) + 1));
      continue;
    }
    std::string shown;
    if (line[0] == '[') {
      shown = line;  // caption and text
      ++messages;
    } else if (line.find(": ") != std::string::npos) {
      shown = line.substr(line.find(": ") + 2);  // a capture button's caption
      ++captions;
    } else {
      continue;  // the tool's own words: finished
    }
    EXPECT_FALSE(HasLatinLetter(shown)) << line;
    EXPECT_EQ(shown.find("&#"), std::string::npos) << line;
  }
  // Too few options, input required, the cancel question twice.
  EXPECT_EQ(messages, 4) << run.out;
  EXPECT_EQ(captions, 4) << run.out;  // clock twice, photo twice
  // The page names came through as Arabic, not as mis-read bytes.
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages[0], "\xD8\xAA\xD8\xB1\xD8\xAD\xD9\x8A\xD8\xA8");  // ترحيب
  EXPECT_NE(run.out.find("[\xD8\xAE\xD8\xB7\xD8\xA3] "), std::string::npos) << run.out;  // [خطأ]
}

}  // namespace
}  // namespace px
