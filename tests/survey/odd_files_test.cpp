// Surveys as they arrive in the field: node values no database would write,
// logic files in odd places or of odd kinds. Each loads as it should or fails
// with a message that names what is wrong; none crashes, hangs or runs
// without its logic.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/message.h"
#include "platform/text.h"
#include "survey/logic_fixture.h"
#include "survey/umfrage.h"
#include "testing/temp_folder.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A survey of one table page "grid" whose node has the given W and P, with a
// single cell of display order 4 (the table's anchor).
std::string TableSurvey(const std::string& w, const std::string& p) {
  return "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;W;P;PAGE;DECISION\r\n"
         "C1;S1;N1;L0;;;1;1;" + w + ";" + p + ";4;6\r\n"
         "C1;S1;N10;N1;grid;T;;;;;;\r\n"
         "C1;S1;N11;N1;cell;T;4;;;;;\r\n";
}

// A survey of one text page "end".
const char kTextSurvey[] =
    "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;W;P;PAGE;DECISION\r\n"
    "C1;S1;N1;L0;;;1;1;;;3;1\r\n"
    "C1;S1;N10;N1;end;T;;;;;;\r\n";

// Opens `survey` written as `name` below `folder`; records the messages.
struct Opened {
  bool loaded = false;
  bool logic_found = false;
  std::vector<std::string> messages;
};

Opened Open(const testing::TempFolder& folder, const std::filesystem::path& name, const std::string& survey) {
  std::filesystem::path file = folder.Write(name, survey);
  MessageRecorder recorder;
  CUmfrage loaded;
  Opened opened;
  opened.loaded = loaded.Open(TextFromPath(file), &opened.logic_found);
  opened.messages = recorder.lines();
  return opened;
}

TEST(OddTableNode, GridOfNoRealSizeFailsAsTheTablesNode) {
  // -2 x -2 gives a "grid" of -1 x -1 whose one cell passes the cell count;
  // a logic row hiding a row of it then wrote before the children.
  const std::pair<const char*, const char*> grids[] = {
      {"-2", "-2"}, {"-1", "-1"}, {"2147483647", "0"}, {"0", "2147483647"}, {"2147483647", "2147483647"},
  };
  for (const auto& [w, p] : grids) {
    auto folder = SurveyFolder();
    folder->Write("table.pxl", LogicFile({"hideRow;grid;1;", "nosaveRow;grid;1;"}));
    Opened opened = Open(*folder, "table.csv", TableSurvey(w, p));
    EXPECT_FALSE(opened.loaded) << w << " x " << p;
    EXPECT_THAT(opened.messages, ElementsAre("[ERROR: Tabelle] N1")) << w << " x " << p;
  }
}

TEST(OddTableNode, SmallestGridStillLoads) {
  auto folder = SurveyFolder();
  Opened opened = Open(*folder, "table.csv", TableSurvey("0", "0"));
  EXPECT_TRUE(opened.loaded);
  EXPECT_THAT(opened.messages, ElementsAre());
}

TEST(LogicFileKind, PresentButUnusableStopsTheLoad) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& logic);
    const char* reason;
  };
  const Case cases[] = {
      {"empty", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary); }, "it is empty"},
      {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "it is a folder"},
      {"fifo", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); }, "it is not a regular file"},
  };
  for (const Case& c : cases) {
    auto folder = SurveyFolder();
    std::filesystem::path logic = folder->path() / "s.pxl";
    c.make(logic);
    Opened opened = Open(*folder, "s.csv", kTextSurvey);
    EXPECT_FALSE(opened.loaded) << c.what;
    EXPECT_FALSE(opened.logic_found) << c.what;
    EXPECT_THAT(opened.messages,
                ElementsAre("[PXView] The logic file " + logic.string() + " cannot be used: " + c.reason + ".",
                            "[PXView] ERROR LOGIC!"))
        << c.what;
  }
}

TEST(LogicFileKind, UnreadableStopsTheLoad) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  auto folder = SurveyFolder();
  std::filesystem::path logic = folder->Write("s.pxl", LogicFile({"hide;end;;x"}));
  std::filesystem::permissions(logic, std::filesystem::perms::none);
  Opened opened = Open(*folder, "s.csv", kTextSurvey);
  EXPECT_FALSE(opened.loaded);
  ASSERT_EQ(opened.messages.size(), 2u);
  EXPECT_EQ(opened.messages[0], "[PXView] The logic file " + logic.string() +
                                    " cannot be used: it cannot be read (Permission denied).");
}

}  // namespace
}  // namespace px
