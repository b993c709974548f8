// Walking a survey with Next and Back: jumps, skips, hidden pages, history and
// random blocks, steered by logic files beside walk.csv. walk.csv has the
// text pages p1 ... p8, except p4: a question whose own jump target is page 8.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "survey/logic_fixture.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Runs `steps` (n = NextPage, b = PreviousPage) and names the page each
// returned ("-" for none).
std::string Walk(CUmfrage& survey, const std::string& steps) {
  std::string pages;
  for (char step : steps) {
    CItemPage* page = step == 'n' ? survey.NextPage() : survey.PreviousPage();
    pages += (page ? Utf16ToUtf8(page->GetName()) : "-") + " ";
  }
  if (!pages.empty()) pages.pop_back();
  return pages;
}

struct WalkCase {
  const char* what;
  std::vector<std::string> logic;
  const char* steps;
  const char* pages;    // returned by each step
  const char* history;  // at the end
  std::vector<std::string> messages;
};

class Navigation : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Navigation, WalksThePagesTheScriptsAndFlagsChoose) {
  const WalkCase& c = GetParam();
  MessageRecorder messages;
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", c.logic.empty() ? "" : LogicFile(c.logic)));
  EXPECT_EQ(Walk(s.survey, c.steps), c.pages);
  EXPECT_EQ(s.History(), c.history);
  EXPECT_THAT(messages.lines(), ElementsAreArray(c.messages));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Navigation,
    ::testing::Values(
        WalkCase{"in_order", {}, "nnn", "p1 p2 p3", "p1 p2 p3", {}},
        WalkCase{"question_jumps_to_its_target", {}, "nnnnn", "p1 p2 p3 p4 p8", "p1 p2 p3 p4 p8", {}},
        WalkCase{"past_the_last_page_the_run_ends", {}, "nnnnnn", "p1 p2 p3 p4 p8 -", "p1 p2 p3 p4 p8", {}},
        // Results 0 and 1 shift the page's own target by -1 and 0.
        WalkCase{"script_0_shifts_own_target_back", {"nextQ;p4;;return 0;"}, "nnnnn", "p1 p2 p3 p4 p7",
                 "p1 p2 p3 p4 p7", {}},
        WalkCase{"script_1_keeps_own_target", {"nextQ;p4;;return 1;"}, "nnnnn", "p1 p2 p3 p4 p8",
                 "p1 p2 p3 p4 p8", {}},
        WalkCase{"script_1_does_not_jump_to_page_1", {"nextQ;p2;;return 1;"}, "nnn", "p1 p2 p3", "p1 p2 p3", {}},
        WalkCase{"script_0_on_a_text_page_goes_on", {"nextQ;p2;;return 0;"}, "nnn", "p1 p2 p3", "p1 p2 p3", {}},
        WalkCase{"script_5_enters_page_5", {"nextQ;p1;;return 5;"}, "nn", "p1 p5", "p1 p5", {}},
        WalkCase{"revisit_cuts_the_history_back",
                 {"nextQ;p1;;return 3;", "nextQ;p3;;return 5;", "nextQ;p5;;return 7;", "nextQ;p7;;return 3;"},
                 "nnnnn", "p1 p3 p5 p7 p3", "p1 p3", {}},
        WalkCase{"negative_result_shifts_own_target", {"nextQ;p4;;return -2;"}, "nnnnn", "p1 p2 p3 p4 p6",
                 "p1 p2 p3 p4 p6", {}},
        WalkCase{"negative_result_without_own_target_goes_on", {"nextQ;p2;;return -2;"}, "nnn", "p1 p2 p3",
                 "p1 p2 p3", {}},
        // -9 + 7 names no page: the walk goes on with the following page.
        WalkCase{"target_before_the_first_page_goes_on", {"nextQ;p4;;return -9;"}, "nnnnn", "p1 p2 p3 p4 p5",
                 "p1 p2 p3 p4 p5", {}},
        WalkCase{"jump_beyond_the_last_page_ends_the_run", {"nextQ;p1;;return 9;"}, "nn", "p1 -", "p1", {}},
        WalkCase{"next_script_error_takes_own_target", {"nextQ;p4;;return"}, "nnnnn", "p1 p2 p3 p4 p8",
                 "p1 p2 p3 p4 p8", {"[PXView] SYNTAXERROR!"}},
        WalkCase{"next_script_error_on_a_text_page_goes_on", {"nextQ;p1;;return 3"}, "nn", "p1 p2", "p1 p2",
                 {"[PXView] SYNTAXERROR!"}},
        WalkCase{"this_script_0_skips", {"thisQ;p2;;return 0;"}, "nn", "p1 p3", "p1 p3", {}},
        WalkCase{"this_script_2_skips", {"thisQ;p2;;return 2;"}, "nn", "p1 p3", "p1 p3", {}},
        WalkCase{"this_script_1_shows", {"thisQ;p2;;return 1;"}, "nn", "p1 p2", "p1 p2", {}},
        WalkCase{"this_script_error_shows_the_page", {"thisQ;p2;;retrun 0;"}, "nn", "p1 p2", "p1 p2",
                 {"[PXView] ERROR: Syntax thisQ"}},
        WalkCase{"first_page_skipped_at_the_start", {"thisQ;p1;;return 0;"}, "n", "p2", "p2", {}},
        WalkCase{"jump_target_skipped_too", {"nextQ;p1;;return 5;", "thisQ;p5;;return 0;"}, "nn", "p1 p6",
                 "p1 p6", {}},
        WalkCase{"skipping_past_the_last_page_ends_the_run", {"nextQ;p1;;return 8;", "thisQ;p8;;return 0;"},
                 "nn", "p1 -", "p1", {}},
        WalkCase{"hidden_page_is_recorded_not_returned", {"hide;p2;1;"}, "nn", "p1 p3", "p1 p2 p3", {}},
        WalkCase{"hidden_page_runs_its_set_script", {"hide;p2;1;", "set;p2;;oops"}, "nn", "p1 p3", "p1 p2 p3",
                 {"[PXView] ERROR: Syntax setBefore"}},
        WalkCase{"hidden_page_jumps_with_its_own_script", {"hide;p2;1;", "nextQ;p2;;return 6;"}, "nn", "p1 p6",
                 "p1 p2 p6", {}},
        WalkCase{"hidden_first_page", {"hide;p1;1;"}, "n", "p2", "p1 p2", {}},
        WalkCase{"hidden_last_page_ends_the_run", {"nextQ;p1;;return 8;", "hide;p8;1;"}, "nn", "p1 -", "p1 p8",
                 {}},
        // Hidden pages that jump to each other would never let the walk return.
        WalkCase{"hidden_pages_in_a_circle_end_the_run",
                 {"hide;p2;1;", "nextQ;p2;;return 3;", "hide;p3;1;", "nextQ;p3;;return 2;"}, "nn", "p1 -", "p1 p2",
                 {"[PXView] ERROR: NextPage - hidden pages jump in a circle (p2)"}},
        WalkCase{"back_steps_along_the_history", {}, "nnnbb", "p1 p2 p3 p2 p1", "p1", {}},
        WalkCase{"back_then_next", {}, "nnbn", "p1 p2 p1 p2", "p1 p2", {}},
        WalkCase{"back_from_the_first_page_is_refused", {}, "nb", "p1 p1", "p1", {}},
        WalkCase{"back_before_the_run_gives_nothing", {}, "b", "-", "", {}},
        WalkCase{"back_returns_where_a_jump_came_from", {"nextQ;p1;;return 5;"}, "nnb", "p1 p5 p1", "p1", {}},
        // Without random blocks Back may enter a hidden page; its no-back flag keeps it.
        WalkCase{"back_onto_a_hidden_page_stays_there", {"hide;p2;1;"}, "nnbb", "p1 p3 p2 p2", "p1 p2", {}},
        WalkCase{"run_over_then_next_starts_a_new_run", {"nextQ;p1;;return 9;"}, "nnn", "p1 - p1", "p1", {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(NavigationRun, StartTakesStartTimeAndEndTakesEndTime) {
  SettableClock clock(UnixMillisToFileTime(1'700'000'000'000));
  ScopedClock use_clock(&clock);
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"nextQ;p1;;return 9;"})));
  s.survey.NextPage();
  EXPECT_EQ(s.survey.GetStartTime(), clock.NowUtc());
  clock.Advance(65'000);
  EXPECT_EQ(s.survey.NextPage(), nullptr);
  EXPECT_EQ(s.survey.GetEndTime(), clock.NowUtc());
  EXPECT_EQ(s.survey.GetCurrentPage(), nullptr);
}

TEST(NavigationRun, SurveyWithoutPagesGivesNoPage) {
  CUmfrage survey;
  EXPECT_EQ(survey.NextPage(), nullptr);
  EXPECT_EQ(survey.PreviousPage(), nullptr);
}

// Entering a page readies its answers: a reset page forgets them, and nothing
// counts as shown until the view shows it.
TEST(NavigationRun, EnteringAPagePreparesItsAnswers) {
  for (bool reset : {false, true}) {
    LogicSurvey s;
    std::vector<std::string> logic = {"nextQ;p8;;return 4;"};
    if (reset) logic.push_back("reset;p4;1;");
    ASSERT_TRUE(s.Load("walk.csv", LogicFile(logic)));
    ASSERT_EQ(Walk(s.survey, "nnnn"), "p1 p2 p3 p4");
    CItemPage* p4 = s.survey.GetCurrentPage();
    auto* yes = static_cast<CItemChoice*>(p4->GetItem(0, true));
    EXPECT_FALSE(yes->IsShown());
    yes->SetShown(true);  // as the view does
    yes->SetSelected(true);
    // Selecting "yes" leaves the jump to the page's own target, page 8, which jumps back.
    ASSERT_EQ(Walk(s.survey, "nn"), "p8 p4");
    EXPECT_EQ(yes->IsSelected(), !reset) << "reset " << reset;
    EXPECT_FALSE(yes->IsShown());
  }
}

TEST(NavigationRun, ResetEmptiesInputFields) {
  LogicSurvey s;
  ASSERT_TRUE(s.Load("answers.csv", LogicFile({"reset;fields;1;", "nextQ;grid;;return 3;"})));
  ASSERT_EQ(Walk(s.survey, "nnn"), "opts boxes fields");
  CItemPage* fields = s.survey.GetCurrentPage();
  auto* name = static_cast<CItemEdit*>(fields->GetItem(0, true));
  auto* age = static_cast<CItemEdit*>(fields->GetItem(1, true));
  name->SetTextValue(u"Ann");
  age->SetTextValue(u"42");
  ASSERT_EQ(Walk(s.survey, "nn"), "grid fields");
  EXPECT_EQ(name->GetTextValue(), u"");
  EXPECT_EQ(age->GetNumberValue(), NONE_VALUE);
}

// Random blocks: p1 lists the blocks A = p2 p3, B = p4 p5, C = p6 p7 and the
// end mark p8. Every block but the last drawn moves, in drawing order, to the
// end mark.
struct BlockCase {
  std::vector<int> order;
  const char* pages;
};

// The block order std::rand gives after std::srand(seed): block j is inserted
// at rand() % (length + 1).
std::vector<int> DrawnOrder(unsigned seed, int blocks) {
  std::srand(seed);
  std::vector<int> order;
  for (int j = 0; j < blocks; ++j) {
    order.insert(order.begin() + std::rand() % (static_cast<int>(order.size()) + 1), j);
  }
  return order;
}

unsigned SeedFor(const std::vector<int>& order) {
  for (unsigned seed = 1; seed < 10000; ++seed) {
    if (DrawnOrder(seed, static_cast<int>(order.size())) == order) return seed;
  }
  return 0;
}

class RandomBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RandomBlocks, MoveInTheDrawnOrder) {
  const BlockCase& c = GetParam();
  unsigned seed = SeedFor(c.order);
  ASSERT_NE(seed, 0u);
  MessageRecorder messages;
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"rndBlock;p1;p2, p4,p6 ,p8;"})));
  std::srand(seed);
  ASSERT_NE(s.survey.NextPage(), nullptr);
  EXPECT_EQ(s.survey.block_order(), c.order);
  EXPECT_EQ(s.PageNames(), c.pages);
  for (int i = 0; i < s.survey.GetPageCount(); ++i) EXPECT_EQ(s.survey.GetPage(i)->GetNumber(), i + 1);
  EXPECT_THAT(messages.lines(), ElementsAre());
}

INSTANTIATE_TEST_SUITE_P(
    EveryOrder, RandomBlocks,
    ::testing::Values(BlockCase{{0, 1, 2}, "p1 p6 p7 p2 p3 p4 p5 p8"},  // C A B
                      // C's next block A was moved behind it first: C takes A along.
                      BlockCase{{0, 2, 1}, "p1 p4 p5 p6 p7 p2 p3 p8"},  // B C A
                      BlockCase{{1, 0, 2}, "p1 p4 p5 p2 p3 p6 p7 p8"},  // B A C
                      BlockCase{{1, 2, 0}, "p1 p2 p3 p6 p7 p4 p5 p8"},  // A C B
                      BlockCase{{2, 0, 1}, "p1 p4 p5 p6 p7 p2 p3 p8"},  // B C A
                      BlockCase{{2, 1, 0}, "p1 p2 p3 p6 p7 p4 p5 p8"}));

TEST(RandomBlocksRun, TheWalkFollowsTheNewOrder) {
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"rndBlock;p1;p2,p4,p6,p8;"})));
  std::srand(SeedFor({0, 1, 2}));
  EXPECT_EQ(Walk(s.survey, "nnnnn"), "p1 p6 p7 p2 p3");
  EXPECT_EQ(s.History(), "p1 p6 p7 p2 p3");
}

TEST(RandomBlocksRun, BackOntoAHiddenPageIsRefused) {
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"rndBlock;p1;p2,p4,p6,p8;", "hide;p1;1;"})));
  std::srand(SeedFor({1, 0, 2}));
  EXPECT_EQ(Walk(s.survey, "nb"), "p4 p4");
  EXPECT_EQ(s.History(), "p1 p4");
}

TEST(RandomBlocksRun, ListOfAnotherLengthIsReported) {
  MessageRecorder messages;
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"rndBlock;p1;p2,p4,p6,p8;", "rndBlock;p8;p8,p8;"})));
  s.survey.NextPage();
  EXPECT_THAT(messages.lines(), ElementsAre("[PXView] ERROR: CheckRNDBlocks"));
}

TEST(RandomBlocksRun, MissingEndMarkKeepsTheOrder) {
  MessageRecorder messages;
  LogicSurvey s;
  ASSERT_TRUE(s.Load("walk.csv", LogicFile({"rndBlock;p1;p2,p4,p6,p9;"})));
  s.survey.NextPage();
  EXPECT_EQ(s.PageNames(), "p1 p2 p3 p4 p5 p6 p7 p8");
  EXPECT_THAT(messages.lines(), ElementsAre("[GetPagePerValuename] p9"));
}

// Names out of page order would move pages across the end mark; such a block
// stays and is reported, and no page is lost.
TEST(RandomBlocksRun, BlockNamesOutOfOrderLoseNoPage) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    MessageRecorder messages;
    LogicSurvey s;
    ASSERT_TRUE(s.Load("walk.csv", LogicFile({"rndBlock;p1;p6,p4,p2,p8;"})));
    std::srand(seed);
    ASSERT_NE(s.survey.NextPage(), nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < s.survey.GetPageCount(); ++i) {
      names.push_back(Utf16ToUtf8(s.survey.GetPage(i)->GetName()));
      EXPECT_EQ(s.survey.GetPage(i)->GetNumber(), i + 1);
    }
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"));
    EXPECT_EQ(names.back(), "p8");
    EXPECT_THAT(messages.lines(), ::testing::Contains("[PXView] ERROR: CheckRNDBlocks"));
  }
}

}  // namespace
}  // namespace px
