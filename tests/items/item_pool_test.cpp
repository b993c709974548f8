// The memory of survey items: pieces never overlap and keep their contents,
// freed slots are reused for their size survey after survey, the last item
// gone gives the blocks back, and items of every kind come from the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_pool.h"
#include "items/item_table.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"
#include "survey/survey_fixture.h"

namespace px {
namespace {

// Borrowed memory: nothing here frees it on destruction. The size is kept because Free has to be
// told the size the piece was allocated with.
struct Piece {
  unsigned char* bytes;
  size_t size;
};

// The remainder keeps the value within one byte. Pieces 0 and 251 share a value, but neighbouring
// numbers differ, so a write running over into the next number's piece shows. A piece of size 0
// writes nothing.
void Fill(const Piece& piece, size_t number) { std::memset(piece.bytes, static_cast<int>(number % 251), piece.size); }

// Each piece still holds its own number.
void ExpectIntact(const std::vector<Piece>& pieces) {
  // The position in the vector is the expected number, so whoever removes a piece must refill the
  // ones that move down before calling this.
  for (size_t i = 0; i < pieces.size(); ++i) {
    for (size_t b = 0; b < pieces[i].size; ++b) {
      ASSERT_EQ(pieces[i].bytes[b], static_cast<unsigned char>(i % 251)) << i;
    }
  }
}

TEST(ItemPool, PiecesOfEverySizeAreAlignedApartAndKeepTheirContents) {
  // Size 0 is asked for as well, and 8 and 512 each come with the sizes just below and above them.
  std::vector<size_t> sizes = {0, 1, 7, 8, 9, 104, 120, 160, 216, 240, 511, 512, 513, 4096};
  ItemPool pool;
  std::vector<Piece> pieces;
  // A fixed seed gives the same sizes and frees on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 3; ++round) {
    // Enough pieces that the pool takes several blocks; some freed on the way.
    for (int i = 0; i < 3000; ++i) {
      const size_t size = sizes[random() % sizes.size()];
      Piece piece{static_cast<unsigned char*>(pool.Allocate(size)), size};
      // Checked for size 0 too, which must still yield an aligned address.
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(piece.bytes) % ItemPool::kStep, 0u) << size;
      // The new piece is not in the vector yet, so it cannot be the one picked for freeing.
      if (random() % 4 == 0 && !pieces.empty()) {
        const size_t gone = random() % pieces.size();
        pool.Free(pieces[gone].bytes, pieces[gone].size);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(gone));
        // Erasing moves the later pieces down by one: with five pieces and the third gone, the old
        // numbers 3 and 4 become 2 and 3. They are refilled to match their new positions, or
        // ExpectIntact would fail on them.
        for (size_t k = gone; k < pieces.size(); ++k) Fill(pieces[k], k);
      }
      // The current size is the index the piece gets from the push_back that follows.
      Fill(piece, pieces.size());
      pieces.push_back(piece);
    }
    // The vector is not emptied between rounds, so later rounds also check the surviving pieces of
    // earlier ones.
    ExpectIntact(pieces);
  }
  for (const Piece& piece : pieces) pool.Free(piece.bytes, piece.size);
}

TEST(ItemPool, AFreedSlotIsTheNextOfItsSizeOnly) {
  ItemPool pool;
  void* anchor = pool.Allocate(8);  // keeps the pool from starting over
  for (size_t size : {size_t{104}, size_t{120}, size_t{216}}) {
    void* first = pool.Allocate(size);
    void* kept = pool.Allocate(size);
    pool.Free(first, size);
    // Asked for while the freed slot is waiting: a request one step larger must not be given it.
    void* other_size = pool.Allocate(size + ItemPool::kStep);
    EXPECT_NE(other_size, first) << size;
    // Read after the request for the other size, so that whatever that one counted does not blur
    // the expected increase of exactly one.
    const size_t reused = pool.GetCounts().reused;
    EXPECT_EQ(pool.Allocate(size), first) << size;
    EXPECT_EQ(pool.GetCounts().reused, reused + 1) << size;
    // The freed slot is taken again by now and the second piece was never freed, so its address
    // must not be handed out.
    EXPECT_NE(pool.Allocate(size), kept) << size;
  }
  pool.Free(anchor, 8);
}

TEST(ItemPool, TheLastPieceGoneKeepsTheFirstBlocksForTheNextSurvey) {
  ItemPool pool;
  std::mt19937 random(3);
  // The first survey sets both marks: the block bytes with all pieces live, and those left once
  // the last piece is gone. Later surveys must reach the same two values.
  size_t whole = 0, kept = 0;
  for (int survey = 0; survey < 3; ++survey) {
    std::vector<void*> pieces;
    for (int i = 0; i < 100000; ++i) {
      pieces.push_back(pool.Allocate(120));
      // What was kept serves the next survey's first pieces without a new block.
      if (survey > 0 && (i + 1) * size_t{120} < kept * 9 / 10) {
        ASSERT_EQ(pool.GetCounts().block_bytes, kept) << i;
      }
    }
    if (survey == 0) whole = pool.GetCounts().block_bytes;
    EXPECT_EQ(pool.GetCounts().block_bytes, whole) << survey;
    std::shuffle(pieces.begin(), pieces.end(), random);
    // Stops one short, so 99,999 pieces go in shuffled order and a single one keeps the blocks
    // from being given back.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) pool.Free(pieces[i], 120);
    EXPECT_EQ(pool.GetCounts().block_bytes, whole);  // one piece still lives
    pool.Free(pieces.back(), 120);
    EXPECT_EQ(pool.GetCounts().live, 0u);
    // Taken after the last Free, since that is the call that shrinks the pool.
    if (survey == 0) kept = pool.GetCounts().block_bytes;
    EXPECT_EQ(pool.GetCounts().block_bytes, kept) << survey;
    EXPECT_LE(kept, ItemPool::kKeptBytes);
    EXPECT_GT(kept, ItemPool::kKeptBytes / 2);
  }
}

// One item of every class the program makes.
std::vector<std::function<std::unique_ptr<CItem>(CItemPage*)>> EveryKind() {
  // The last three are pages themselves, so they are built from the page's survey instead of
  // getting the page as parent.
  return {
      [](CItemPage* page) { return std::make_unique<CItemText>(page); },
      [](CItemPage* page) { return std::make_unique<CItemImage>(page, u"bild.png"); },
      [](CItemPage* page) { return std::make_unique<CItemImageName>(page); },
      [](CItemPage* page) { return std::make_unique<CItemCheckbox>(page); },
      [](CItemPage* page) { return std::make_unique<CItemOption>(page); },
      [](CItemPage* page) { return std::make_unique<CItemEdit>(page); },
      [](CItemPage* page) { return std::make_unique<CItemPage>(page->GetSurvey()); },
      [](CItemPage* page) { return std::make_unique<CItemQuestion>(page->GetSurvey()); },
      [](CItemPage* page) { return std::make_unique<CItemTable>(page->GetSurvey()); },
  };
}

TEST(ItemPool, ItemsOfEveryKindMadeAndFreedInAnyOrderReuseTheirSlotsSurveyAfterSurvey) {
  // This pool is shared by the whole process and may already have counts from elsewhere, so the
  // checks below compare with a snapshot or an earlier round.
  ItemPool& pool = ItemPool::Items();
  CItemPage anchor_page(nullptr);
  // Held throughout, as the program holds some item while it swaps surveys.
  auto anchor = std::make_unique<CItemText>(&anchor_page);
  const auto kinds = EveryKind();
  std::mt19937 random(11);
  size_t blocks_after_first = 0;
  for (int survey = 0; survey < 4; ++survey) {
    const ItemPool::Counts before = pool.GetCounts();
    std::vector<std::unique_ptr<CItem>> items;
    for (int i = 0; i < 3000; ++i) {
      items.push_back(kinds[random() % kinds.size()](&anchor_page));
      // Ids run from 1 to 40 characters, so their lengths vary from item to item and a mixed-up
      // slot would show in the size check below.
      items.back()->SetId(u"N" + std::u16string(static_cast<size_t>(i % 40), u'x'));
      items.back()->SetDisplayOrder(i);
    }
    EXPECT_EQ(pool.GetCounts().live, before.live + items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      ASSERT_EQ(items[i]->GetDisplayOrder(), static_cast<double>(i));
      ASSERT_EQ(items[i]->GetId().size(), 1 + i % 40);
    }
    // Only the pointers are shuffled. The items stay where they are and are then destroyed in an
    // order unrelated to their making.
    std::shuffle(items.begin(), items.end(), random);
    items.clear();
    EXPECT_EQ(pool.GetCounts().live, before.live);
    if (survey == 0) {
      blocks_after_first = pool.GetCounts().block_bytes;
      continue;
    }
    // Another mix of the same kinds: at most a few new slots, most reused.
    EXPECT_GE(pool.GetCounts().reused - before.reused, 2700u) << survey;
    EXPECT_LE(pool.GetCounts().block_bytes, blocks_after_first + (size_t{1} << 20)) << survey;
  }
}

TEST(ItemPool, OpeningTheSameSurveysAgainTakesNoNewBlocks) {
  ItemPool& pool = ItemPool::Items();
  // Keeps one item live throughout, so closing a survey never empties the pool and its freed slots
  // stay available.
  auto anchor = std::make_unique<CItemText>(nullptr);
  MessageRecorder messages;
  size_t blocks = 0;
  for (int round = 0; round < 3; ++round) {
    for (const char* file : {"table.csv", "media.csv", "pictures.csv", "screen_merge.csv", "position_field.csv"}) {
      CUmfrage survey;
      bool logic = false;
      const ItemPool::Counts before = pool.GetCounts();
      ASSERT_TRUE(survey.Open(SurveyFixture(file), &logic)) << file;
      const ItemPool::Counts open = pool.GetCounts();
      ASSERT_GT(open.live, before.live) << file;
      survey.Close();
      EXPECT_EQ(pool.GetCounts().live, before.live) << file;
      if (round > 0) {
        // Opening may also make items and drop them again, so reuses can exceed the items left
        // live, but must not fall below them.
        EXPECT_GE(open.reused - before.reused, open.live - before.live) << file << " " << round;
      }
    }
    if (round == 0) blocks = pool.GetCounts().block_bytes;
    EXPECT_EQ(pool.GetCounts().block_bytes, blocks) << round;
  }
}

// Threads making items at once, each through its cache, as the page builder's do.
TEST(ItemPoolThreadCache, PiecesOfCachesOnSeveralThreadsLieApartAndTheirCountsJoinThePools) {
  ItemPool pool;
  constexpr int kThreads = 4;
  // Sized before the threads start, so the outer vector never moves and each thread writes to its
  // own element without a lock.
  std::vector<std::vector<Piece>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&pool, &kept, t] {
      // The calls below still go to the pool: the cache takes effect for this thread just by
      // existing. It is destroyed when the lambda ends, before join returns.
      ItemPool::ThreadCache cache(pool);
      std::mt19937 random(t);
      std::vector<Piece>& pieces = kept[t];
      for (int i = 0; i < 20000; ++i) {
        const size_t size = 8 + random() % 300;
        pieces.push_back({static_cast<unsigned char*>(pool.Allocate(size)), size});
        if (random() % 4 == 0) {  // freed under the cache, its slot taken again
          pool.Free(pieces.back().bytes, size);
          pieces.pop_back();
        }
      }
      // Numbered apart from the other threads' pieces.
      for (size_t i = 0; i < pieces.size(); ++i) Fill(pieces[i], i * kThreads + t);
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<Piece> all;
  size_t total = 0;
  for (int t = 0; t < kThreads; ++t) {
    for (size_t i = 0; i < kept[t].size(); ++i) {
      const Piece& piece = kept[t][i];
      for (size_t b = 0; b < piece.size; ++b) {
        // The number combines index and thread: piece 2 of thread 1 holds 2 * 4 + 1 = 9. An
        // overlap between threads would thus leave a foreign value.
        ASSERT_EQ(piece.bytes[b], static_cast<unsigned char>((i * kThreads + t) % 251)) << t << " " << i;
      }
    }
    total += kept[t].size();
  }
  // Read after the joins, when the caches are gone and what they counted has reached the pool.
  const ItemPool::Counts counts = pool.GetCounts();
  EXPECT_EQ(counts.live, total);
  EXPECT_GT(counts.reused, 0u);
  for (const auto& pieces : kept) {
    // Freed by the main thread, which has no cache, although other threads allocated them.
    for (const Piece& piece : pieces) pool.Free(piece.bytes, piece.size);
  }
  EXPECT_EQ(pool.GetCounts().live, 0u);
  EXPECT_LE(pool.GetCounts().block_bytes, ItemPool::kKeptBytes);
}

TEST(ItemPoolThreadCache, ThePoolDoesNotStartOverWhileACacheLives) {
  ItemPool pool;
  // The first promise reports that the cached piece is ready, the second lets the thread free it.
  // In between, the cache is certain to be alive.
  std::promise<void> made, checked;
  unsigned char* cached = nullptr;
  std::thread thread([&] {
    ItemPool::ThreadCache cache(pool);
    cached = static_cast<unsigned char*>(pool.Allocate(64));
    std::memset(cached, 0x5A, 64);
    made.set_value();
    checked.get_future().wait();
    pool.Free(cached, 64);
  });
  made.get_future().wait();
  // The only piece the pool itself counts goes: the cache's piece still lives.
  pool.Free(pool.Allocate(64), 64);
  // Had the pool started over, this request of the same size could be laid over the cached piece,
  // and the fill below would overwrite its 0x5A.
  auto* next = static_cast<unsigned char*>(pool.Allocate(64));
  EXPECT_NE(next, cached);
  std::memset(next, 0x11, 64);
  EXPECT_EQ(cached[0], 0x5A);
  EXPECT_EQ(cached[63], 0x5A);
  pool.Free(next, 64);
  // Must come before join, because the thread waits for it and would otherwise never end.
  checked.set_value();
  thread.join();
  EXPECT_EQ(pool.GetCounts().live, 0u);
}

TEST(ItemPoolThreadCache, FreedSlotsPassBetweenCachesAndThePool) {
  ItemPool pool;
  void* anchor = pool.Allocate(8);  // keeps the pool from starting over
  // All pieces are allocated before the first is freed, so a call needs that many separate slots
  // at once.
  auto make_and_free = [&pool](size_t count) {
    std::vector<void*> pieces;
    for (size_t i = 0; i < count; ++i) pieces.push_back(pool.Allocate(120));
    for (void* piece : pieces) pool.Free(piece, 120);
  };
  make_and_free(500);  // slots freed into the pool
  size_t reused = pool.GetCounts().reused;
  size_t blocks = pool.GetCounts().block_bytes;
  // Joined at once, so the cache is gone and the counts are settled before they are read.
  std::thread([&] {
    ItemPool::ThreadCache cache(pool);
    make_and_free(500);  // taken from the pool and freed into the cache
  }).join();
  EXPECT_EQ(pool.GetCounts().reused, reused + 500);
  EXPECT_EQ(pool.GetCounts().block_bytes, blocks);
  reused = pool.GetCounts().reused;
  make_and_free(500);  // the cache gave them back
  EXPECT_EQ(pool.GetCounts().reused, reused + 500);
  EXPECT_EQ(pool.GetCounts().block_bytes, blocks);
  pool.Free(anchor, 8);
}

#if defined(__SANITIZE_ADDRESS__)
void ExpectAUseOfAFreedItemFound() {
  auto item = std::make_unique<CItemText>(nullptr);
  // The raw address outlives the item on purpose, to read through it after the slot is freed.
  CItem* gone = item.get();
  item.reset();
  // The read runs in a child process, so the sanitizer's abort does not end the test run. The
  // volatile variable keeps the read from being optimized away. The report names poisoned memory
  // because the slot stays inside the pool's block instead of going back to the heap.
  EXPECT_DEATH(
      {
        volatile double order = gone->GetDisplayOrder();
        static_cast<void>(order);
      },
      "use-after-poison");
}

TEST(ItemPoolDeathTest, AddressSanitizerStillFindsAUseOfAFreedItem) { ExpectAUseOfAFreedItemFound(); }

TEST(ItemPoolDeathTest, AddressSanitizerStillFindsAUseOfAnItemFreedUnderACache) {
  // Declared first, so the item is both made and freed while the cache lives.
  ItemPool::ThreadCache cache;
  ExpectAUseOfAFreedItemFound();
}
#endif

}  // namespace
}  // namespace px
