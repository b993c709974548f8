// A survey whose pages are built in pieces on several threads opens exactly
// as on one thread: the same pages and items, the same messages in the same
// order, the same failure, wherever a page fails and however the pieces fall;
// and the table's storage still goes while the pages are built.
#include "survey/page_pieces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/survey_dump.h"
#include "platform/text.h"
#include "platform/work_pieces.h"
#include "survey/csv_table.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

// How the pages are split: threads at most, and the fewest pages a piece.
struct Split {
  int threads;
  int pages_per_piece;
};

constexpr Split kOneThread = {1, 0};

// Sets a split for the life of the object.
class UseSplit {
 public:
  explicit UseSplit(Split split) {
    SetWorkThreadLimit(split.threads);
    SetMinPagesPerPiece(split.pages_per_piece);
  }
  ~UseSplit() {
    SetWorkThreadLimit(0);
    SetMinPagesPerPiece(0);
  }
};

// What opening a survey shows.
struct Opened {
  bool ok;
  std::vector<std::string> messages;
  std::string status;
  std::string dump;
};

Opened OpenWith(const std::filesystem::path& path, Split split) {
  UseSplit use(split);
  MessageRecorder messages;
  CUmfrage survey;
  bool logic = false;
  const bool ok = survey.Open(Utf8ToUtf16(path.string()), &logic);
  return {ok, messages.lines(), Utf16ToUtf8(survey.GetOpenStatus().ToText()), DumpSurvey(survey)};
}

// The pages BuildPages keeps, with its messages; `table_left` receives
// whether any row of the table could still be read afterwards.
Opened BuildWith(const std::filesystem::path& path, Split split, bool* table_left) {
  UseSplit use(split);
  MessageRecorder messages;
  CUmfrage survey;
  EXPECT_TRUE(survey.table().Open(path).ok());
  EXPECT_TRUE(survey.ReadKeys(1));
  const bool ok = survey.BuildPages();
  *table_left = false;
  for (int row = 0; row < survey.table().GetRowCount(); ++row) {
    if (survey.table().GetField(row, 0) != nullptr) *table_left = true;
  }
  const Opened built{ok, messages.lines(), "", DumpSurvey(survey)};
  survey.Close();
  return built;
}

// Closed questions of a node row, a naming text and four options each; the
// pages at the positions in `unknown` have a page type no builder knows,
// those in `incomplete` expect five options. Some hundred bytes a page.
std::string QuestionSurvey(int pages, const std::set<int>& unknown, const std::set<int>& incomplete) {
  std::ostringstream out;
  out << "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;P;MIN;MAX;PAGE;"
         "DECISION\r\n";
  out << "C1;S1;L7;HEAD;Pieces;;;;;;;;\r\n";
  int node = 1;
  for (int page = 0; page < pages; ++page) {
    const int id = node++;
    const int options = incomplete.count(page) ? 5 : 4;
    const int kind = unknown.count(page) ? 9 : 2;
    out << "C1;S1;N" << id << ";L0;Frage " << page << ";;" << page << ";1;" << options << ";;;" << kind
        << ";5\r\n";
    out << "C1;S1;N" << node++ << ";N" << id << ";Q" << page << ";T;0;;;;;;\r\n";
    for (int o = 1; o <= 4; ++o) {
      out << "C1;S1;N" << node++ << ";N" << id << ";Antwort " << o << " von " << page << ";O;" << o
          << ";;;1;1;;\r\n";
    }
  }
  return out.str();
}

struct FailureCase {
  const char* what;
  std::set<int> unknown;
  std::set<int> incomplete;
};

// 40 pages in four pieces of ten.
const FailureCase kFailures[] = {
    {"none", {}, {}},
    {"first page", {0}, {}},
    {"last page of the first piece", {}, {9}},
    {"first page of the second piece", {10}, {}},
    {"inside the third piece", {}, {25}},
    {"last page", {39}, {}},
    {"in two pieces, the later one failing first by kind", {31}, {12}},
    {"in one piece twice", {14, 17}, {}},
};

TEST(PagePieces, PagesBeforeAFailureAndItsMessageAreThoseOfOneThread) {
  testing::TempFolder folder;
  for (const FailureCase& c : kFailures) {
    const auto path = folder.Write("pieces.csv", QuestionSurvey(40, c.unknown, c.incomplete));
    bool left = false;
    const Opened alone = BuildWith(path, kOneThread, &left);
    EXPECT_EQ(alone.ok, c.unknown.empty() && c.incomplete.empty()) << c.what;
    EXPECT_EQ(alone.messages.size(), alone.ok ? 0u : 1u) << c.what;
    for (Split split : {Split{4, 1}, Split{4, 10}, Split{3, 1}, Split{8, 1}}) {
      const Opened pieces = BuildWith(path, split, &left);
      EXPECT_EQ(pieces.ok, alone.ok) << c.what << " " << split.threads;
      EXPECT_EQ(pieces.messages, alone.messages) << c.what << " " << split.threads;
      EXPECT_EQ(pieces.dump, alone.dump) << c.what << " " << split.threads;
    }
  }
}

TEST(PagePieces, ASurveyOfSeveralTableBlocksOpensAsOnOneThreadAndItsTableGoes) {
  testing::TempFolder folder;
  // About a megabyte: several of the table's blocks, so that blocks are
  // released while the pieces run.
  for (const FailureCase& c : {FailureCase{"none", {}, {}}, FailureCase{"in the middle", {}, {1500}}}) {
    const auto path = folder.Write("large.csv", QuestionSurvey(3000, c.unknown, c.incomplete));
    bool left_alone = true;
    const Opened alone = BuildWith(path, kOneThread, &left_alone);
    for (Split split : {Split{4, 1}, Split{5, 300}}) {
      bool left = true;
      const Opened pieces = BuildWith(path, split, &left);
      EXPECT_EQ(pieces.ok, alone.ok) << c.what;
      EXPECT_EQ(pieces.messages, alone.messages) << c.what;
      EXPECT_EQ(pieces.dump, alone.dump) << c.what;
      EXPECT_EQ(left, left_alone) << c.what;
    }
    // Built through, nothing of the table is held any more.
    if (alone.ok) {
      EXPECT_FALSE(left_alone);
    }
    EXPECT_EQ(OpenWith(path, Split{4, 1}).dump, OpenWith(path, kOneThread).dump) << c.what;
  }
}

TEST(PagePieces, EverySurveyFixtureOpensAsOnOneThread) {
  int fixtures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PX_TEST_DATA_DIR)) {
    if (entry.path().extension() != ".csv") continue;
    ++fixtures;
    const Opened alone = OpenWith(entry.path(), kOneThread);
    for (Split split : {Split{4, 1}, Split{2, 1}}) {
      const Opened pieces = OpenWith(entry.path(), split);
      EXPECT_EQ(pieces.ok, alone.ok) << entry.path();
      EXPECT_EQ(pieces.messages, alone.messages) << entry.path();
      EXPECT_EQ(pieces.status, alone.status) << entry.path();
      EXPECT_EQ(pieces.dump, alone.dump) << entry.path();
    }
  }
  EXPECT_GT(fixtures, 0);
}

}  // namespace
}  // namespace px
