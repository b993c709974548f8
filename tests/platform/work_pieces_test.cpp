/*
 * Tests how a number of items is cut into consecutive pieces under a thread limit. Each test sets
 * the limit first, since the number of pieces depends on it, and the fixture resets it afterwards.
 * The callbacks report through vectors and atomics, which are read once ForEachPiece has returned
 * or thrown.
 */
#include "platform/work_pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace px {
namespace {

class WorkPiecesTest : public ::testing::Test {
 protected:
  // The limit outlives a test, so it is reset here for the next one.
  void TearDown() override { SetWorkThreadLimit(0); }
};

TEST_F(WorkPiecesTest, PiecesCoverTheRangeInOrderWithoutGaps) {
  struct Case {
    size_t count, min_piece;
    int limit, pieces;
  };
  // 19 items hold one piece of at least 10, 20 hold two; 1000 would hold 100, but the limit cuts
  // them to 4.
  const Case cases[] = {
      {0, 10, 4, 1}, {19, 10, 4, 1}, {20, 10, 4, 2}, {1000, 10, 4, 4}, {1001, 1, 3, 3}, {7, 0, 8, 7}, {1000, 10, 1, 1},
  };
  for (const Case& c : cases) {
    SetWorkThreadLimit(c.limit);
    // A mismatch ends the test here, as the vectors below have room for exactly this many pieces.
    ASSERT_EQ(PieceCount(c.count, c.min_piece), c.pieces) << c.count << " items";
    std::vector<size_t> begins(c.pieces), ends(c.pieces);
    std::vector<std::atomic<int>> seen(c.count);
    ForEachPiece(c.count, c.min_piece, [&](int piece, size_t begin, size_t end) {
      begins[piece] = begin;
      ends[piece] = end;
      for (size_t i = begin; i < end; ++i) ++seen[i];
    });
    EXPECT_EQ(begins.front(), 0u);
    EXPECT_EQ(ends.back(), c.count);
    for (int piece = 1; piece < c.pieces; ++piece) EXPECT_EQ(begins[piece], ends[piece - 1]);
    for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(seen[i], 1) << "item " << i;
  }
}

TEST_F(WorkPiecesTest, TheLowestFailingPieceIsThrownAfterAllEnded) {
  SetWorkThreadLimit(4);
  std::atomic<int> ended{0};
  try {
    ForEachPiece(400, 10, [&](int piece, size_t, size_t) {
      ++ended;
      // Pieces 1, 2 and 3 all throw, so the caller's exception shows which one was picked.
      if (piece >= 1) throw std::runtime_error("piece " + std::to_string(piece));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "piece 1");
  }
  EXPECT_EQ(ended, 4);
}

TEST_F(WorkPiecesTest, TheLimitIsTheSystemsCoresAtMostSix) {
  SetWorkThreadLimit(0);
  EXPECT_GE(WorkThreadLimit(), 1);
  EXPECT_LE(WorkThreadLimit(), 6);
  SetWorkThreadLimit(-3);
  EXPECT_GE(WorkThreadLimit(), 1);
}

}  // namespace
}  // namespace px
