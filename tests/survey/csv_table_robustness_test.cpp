// Malformed input of any kind must end in a table or a clean failure: never a
// crash, a hang or a field outside its row.
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "platform/message.h"
#include "survey/csv_table.h"
#include "survey/csv_test_util.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

// Bytes that matter to the reader, often; anything else, sometimes.
std::string RandomBytes(std::mt19937& random, size_t length) {
  static const char kSpecial[] = {'"', ';', ',', '\r', '\n', '\0', '\\', 'a', 'N', '1'};
  std::string bytes(length, '\0');
  for (char& b : bytes) {
    unsigned pick = random() % 4;
    b = pick == 0 ? static_cast<char>(random() % 256) : kSpecial[random() % sizeof(kSpecial)];
  }
  return bytes;
}

void ExpectSane(const CCsvTable& table, bool ok) {
  if (!ok) {
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 0);
    return;
  }
  EXPECT_LE(table.GetColumnCount(), CCsvTable::kMaxFields);
  for (int r = 0; r < table.GetRowCount(); ++r) {
    for (int c = 0; c < CCsvTable::kMaxFields; ++c) {
      const char* field = table.GetField(r, c);
      if (field) {
        EXPECT_LT(std::strlen(field), static_cast<size_t>(CCsvTable::kMaxLineLength));
      }
    }
  }
}

TEST(CsvTableRobustness, RandomBytesNeverBreakTheReader) {
  MessageRecorder messages;  // malformed files report; keep the output quiet
  std::mt19937 random(20261216);
  CCsvTable table;
  for (int i = 0; i < 400; ++i) {
    // Mostly small inputs, now and then one larger than the window.
    size_t length = i % 50 == 49 ? 70000 + random() % 70000 : random() % 600;
    std::string bytes = RandomBytes(random, length);
    SCOPED_TRACE(i);
    ExpectSane(table, table.OpenMemory(bytes.data(), bytes.size()).ok());
    auto path = WriteTempFile("random.csv", bytes);
    ExpectSane(table, table.Open(path).ok());
  }
}

TEST(CsvTableRobustness, HugeFieldsAndUnbalancedQuotesFailCleanly) {
  MessageRecorder messages;
  const std::string cases[] = {
      "A;B\n\"" + std::string(200000, 'x') + "\n",          // quote never closed, longer than the window
      std::string(200000, 'H') + "\nx\n",                      // header longer than the window
      "A;B\n" + std::string(100000, ';') + "\n",               // thousands of empty fields
      "A;B\n" + std::string(100001, '"') + "\nx;y\n",          // odd run of quotes
      std::string(1000, '\0'),                                  // nothing but zero bytes
  };
  CCsvTable table;
  for (const std::string& bytes : cases) {
    auto path = WriteTempFile("huge.csv", bytes);
    EXPECT_FALSE(table.Open(path));
    ExpectSane(table, false);
    ExpectSane(table, table.OpenMemory(bytes.data(), bytes.size()).ok());
  }
}

// Every cut of a valid file keeps the rows that lie wholly before the cut
// unchanged: a reader of the first bytes of a survey file relies on it.
TEST(CsvTableRobustness, EveryTruncationKeepsTheCompleteRowsBeforeIt) {
  std::string bytes = ReadBytes(CsvFixture("quoted_fields.csv")) + ReadBytes(CsvFixture("sort_keys.csv"));
  CCsvTable full;
  ASSERT_TRUE(full.OpenMemory(bytes.data(), bytes.size()));
  CsvRows all = DumpRows(full);
  MessageRecorder messages;
  CCsvTable table;
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::string prefix = bytes.substr(0, cut);
    bool ok = table.OpenMemory(prefix.data(), prefix.size()).ok();
    ExpectSane(table, ok);
    CsvRows rows = DumpRows(table);
    ASSERT_LE(rows.size(), all.size());
    // All rows but the last (which the cut may have shortened) are unchanged.
    for (size_t r = 0; r + 1 < rows.size(); ++r) EXPECT_EQ(rows[r], all[r]);
    ExpectSane(table, table.Open(WriteTempFile("cut.csv", prefix)).ok());
  }
}

}  // namespace
}  // namespace px
