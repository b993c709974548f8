#include "presentation/row_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

namespace px {
namespace {

using Order = std::vector<int>;

// Plays back a fixed list of draws; running out fails the test instead of looping.
RandomDraw Draws(std::vector<int> values) {
  auto next = std::make_shared<size_t>(0);
  return [values, next]() {
    if (*next >= values.size()) {
      ADD_FAILURE() << "more draws than scripted";
      throw std::runtime_error("out of draws");
    }
    return values[(*next)++];
  };
}

Order Identity(int n) {
  Order order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  return order;
}

TEST(QuestionOrder, PlacesTheFreeChildrenInAscendingOrderAtDrawnFreePlaces) {
  // Fixed count 2 of 5: children 2, 3, 4 go to places drawn mod 5; taken places are drawn again.
  EXPECT_EQ(RandomQuestionOrder(5, 2, Draws({0, 4, 4, 2, 1, 3})), (Order{0, 1, 3, 4, 2}));
  // Fixed count 0 shuffles all.
  EXPECT_EQ(RandomQuestionOrder(3, 0, Draws({1, 4, 2, 0})), (Order{2, 0, 1}));
}

TEST(QuestionOrder, NegativeFixedCountKeepsTheLastChildren) {
  // -1 of 4: children 0, 1, 2 are shuffled over places drawn mod 3; child 3 stays last.
  EXPECT_EQ(RandomQuestionOrder(4, -1, Draws({5, 2, 0, 1})), (Order{1, 2, 0, 3}));
  EXPECT_EQ(RandomQuestionOrder(5, -3, Draws({1, 0})), (Order{1, 0, 2, 3, 4}));
}

TEST(QuestionOrder, FixedCountBeyondTheChildrenKeepsEveryChild) {
  for (int fixed : {3, 4, -3, -4, INT_MAX, INT_MIN}) {
    EXPECT_EQ(RandomQuestionOrder(3, fixed, Draws({})), Identity(3)) << fixed;
  }
  EXPECT_EQ(RandomQuestionOrder(0, 0, Draws({})), Order{});
}

TEST(TableRowOrder, KeepsTheHeaderAndRowsUpToTheFixedCount) {
  // Rows 0 and 1 stay; rows 2..5 go to places drawn mod 6, never place 0.
  EXPECT_EQ(RandomTableRowOrder(6, 1, false, Draws({0, 1, 5, 3, 8, 4})), (Order{0, 1, 4, 3, 5, 2}));
  // A negative count keeps only the header.
  EXPECT_EQ(RandomTableRowOrder(4, -2, false, Draws({0, 3, 1, 2})), (Order{0, 2, 3, 1}));
}

TEST(TableRowOrder, LastRowWithAttachedFieldStaysLast) {
  EXPECT_EQ(RandomTableRowOrder(5, -3, true, Draws({4, 3, 1, 2})), (Order{0, 2, 3, 1, 4}));
}

TEST(TableRowOrder, NothingToPlaceKeepsEveryRow) {
  EXPECT_EQ(RandomTableRowOrder(4, 3, false, Draws({})), Identity(4));
  EXPECT_EQ(RandomTableRowOrder(4, 9, false, Draws({})), Identity(4));
  EXPECT_EQ(RandomTableRowOrder(4, 2, true, Draws({})), Identity(4));
  EXPECT_EQ(RandomTableRowOrder(1, 0, true, Draws({})), Identity(1));
  EXPECT_EQ(RandomTableRowOrder(0, 0, false, Draws({})), Order{});
}

TEST(RandomOrders, DrawFromTheSeededCGenerator) {
  std::srand(7);
  const Order question = RandomQuestionOrder(100, -1);
  const Order table = RandomTableRowOrder(30, 2, true);
  std::srand(7);
  EXPECT_EQ(RandomQuestionOrder(100, -1), question);
  EXPECT_EQ(RandomTableRowOrder(30, 2, true), table);

  EXPECT_TRUE(std::is_permutation(question.begin(), question.end(), Identity(100).begin()));
  EXPECT_EQ(question.back(), 99);
  EXPECT_NE(question, Identity(100));
  EXPECT_TRUE(std::is_permutation(table.begin(), table.end(), Identity(30).begin()));
  EXPECT_EQ((Order{table[0], table[1], table[2], table[29]}), (Order{0, 1, 2, 29}));
}

TEST(TableHeader, OpensEveryBlockOfTheIntervalButNeverFollowsTheLastRow) {
  // Ten data rows with interval 4: the header comes before data rows 1, 4, 7 and 10.
  EXPECT_EQ(RowsWithRepeatedHeader(Identity(11), 4), (Order{0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10}));
  EXPECT_EQ(RowsWithRepeatedHeader(Identity(4), 4), Identity(4));
  EXPECT_EQ(RowsWithRepeatedHeader(Identity(5), 2), (Order{0, 1, 0, 2, 0, 3, 0, 4}));
  EXPECT_EQ(RowsWithRepeatedHeader((Order{0, 3, 1, 2, 4}), 3), (Order{0, 3, 1, 0, 2, 4}));
}

TEST(TableHeader, IntervalsBelowTwoDoNotRepeat) {
  for (int interval : {1, 0, -4}) EXPECT_EQ(RowsWithRepeatedHeader(Identity(6), interval), Identity(6)) << interval;
}

}  // namespace
}  // namespace px
