// Rows are matched to texts by keys instead of converted fields; a field
// matches a text exactly when the field reads as that text, whatever bytes
// stand for it.
#include "survey/field_key.h"

#include <gtest/gtest.h>

#include <random>
#include <memory>
#include <string>
#include <vector>

#include "platform/strings.h"
#include "platform/text.h"
#include "survey/csv_table.h"
#include "survey/row_index.h"
#include "survey/umfrage.h"

namespace px {
namespace {

struct MatchCase {
  const char* table;  // a header line and one row; the field is column 1 of it
  std::u16string text;
  bool matches;
};

const MatchCase kMatchCases[] = {
    {"K;V\r\nr;abc\r\n", u"abc", true},
    {"K;V\r\nr;abc\r\n", u"abd", false},
    {"K;V\r\nr;ab\r\n", u"abc", false},
    {"K;V\r\nr;abc\r\n", u"ab", false},
    {"K;V\r\nr;\r\n", u"", true},
    {"K;V\r\nr\r\n", u"", true},  // an absent field reads as ""
    {"K;V\r\nr\r\n", u"x", false},
    {"K;V\r\nr;B\xE4" "cker\r\n", u"B\u00E4cker", true},
    {"K;V\r\nr;B\xE4" "cker\r\n", u"Backer", false},
    // Bytes Windows-1252 lacks all read as U+FFFD, so they match each other's text.
    {"K;V\r\nr;N\x81\r\n", u"N\uFFFD", true},
    {"K;V\r\nr;N\x8D\r\n", u"N\uFFFD", true},
    {"K;V\r\nr;N?\r\n", u"N\uFFFD", false},
    {"\xEF\xBB\xBFK;V\r\nr;N\xC3\xA4\r\n", u"N\u00E4", true},
    {"\xEF\xBB\xBFK;V\r\nr;N\xC3\xA4\r\n", u"N\u00C3\u00A4", false},
};

TEST(FieldKey, FieldMatchesTheTextItReadsAs) {
  for (const MatchCase& c : kMatchCases) {
    CCsvTable table;
    ASSERT_TRUE(table.OpenMemory(c.table, std::string(c.table).size()).ok()) << c.table;
    const std::string key = TextKey(c.text);
    EXPECT_EQ(FieldMatches(table, 0, 1, key), c.matches) << c.table;
    std::string formed;
    EXPECT_EQ(FieldKey(table, 0, 1, &formed) == key, c.matches) << c.table;
    EXPECT_EQ(table.GetFieldText(0, 1) == c.text, c.matches) << c.table;
  }
}

TEST(FieldKey, AsciiFieldIsItsOwnBytesAndOthersAreFormed) {
  const char bytes[] = "K;V\r\nr;N12\r\nr;N\xE4\r\n";
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes, sizeof bytes - 1).ok());
  std::string formed;
  std::string_view ascii = FieldKey(table, 0, 1, &formed);
  EXPECT_EQ(ascii.data(), table.GetField(0, 1));
  EXPECT_EQ(ascii, "N12");
  std::string_view other = FieldKey(table, 1, 1, &formed);
  EXPECT_EQ(other.data(), formed.data());
  EXPECT_EQ(other, TextKey(u"N\u00E4"));
}

TEST(RowIndex, FindsRowsOfAKeyFromAGivenRowOn) {
  RowIndex index;
  const std::string copied = TextKey(u"N\u00E4");
  index.Add("L0", 0);
  index.Add("N1", 1);
  index.Add(copied, 2);
  index.Add("L0", 3);
  index.Add("N1", 5);
  EXPECT_EQ(index.Find("L0", 0), -1) << "answers only once built";
  index.MarkBuilt();
  EXPECT_TRUE(index.built());
  const std::vector<std::pair<int, int>> l0 = {{0, 0}, {1, 3}, {3, 3}, {4, -1}};
  for (auto [from, found] : l0) EXPECT_EQ(index.Find("L0", from), found) << from;
  EXPECT_EQ(index.Find("N1", 2), 5);
  EXPECT_EQ(index.Find(copied, 0), 2);
  EXPECT_EQ(index.Find("N2", 0), -1);
  RowIndex::Rows n1 = index.Find("N1");
  EXPECT_EQ(std::vector<int>(n1.begin, n1.end), (std::vector<int>{1, 5}));
  index.Clear();
  EXPECT_FALSE(index.built());
  EXPECT_EQ(index.Find("L0", 0), -1);
}

// The survey releases the table's storage while it builds its pages, so a
// built index must answer from keys of its own.
TEST(RowIndex, BuiltIndexAnswersAfterTheBytesOfItsKeysAreGone) {
  RowIndex index;
  auto bytes = std::make_unique<std::string>("L0N1N22");
  const std::string_view all(*bytes);
  index.Add(all.substr(0, 2), 0);
  index.Add(all.substr(2, 2), 1);
  index.Add(TextKey(u"N\u00E4"), 2);
  index.Add(all.substr(4, 3), 3);
  index.Add(all.substr(2, 2), 4);
  index.MarkBuilt();
  bytes->assign(bytes->size(), 'x');
  bytes.reset();
  const std::vector<std::pair<std::string, std::vector<int>>> cases = {
      {"L0", {0}}, {"N1", {1, 4}}, {TextKey(u"N\u00E4"), {2}}, {"N22", {3}}, {"xx", {}}, {"", {}}};
  for (const auto& [key, rows] : cases) {
    RowIndex::Rows found = index.Find(key);
    EXPECT_EQ(std::vector<int>(found.begin, found.end), rows) << key;
  }
}

// Rows of a page and of its children come in turn; each row still lands
// under its own key, however the keys alternate.
TEST(RowIndex, KeysTakenInTurnKeepTheirOwnRows) {
  RowIndex index;
  const std::vector<std::string> keys = {"L0", "N1", "N1", "L0", "N2", "L0", "N2", "N1", "N2", "N2", "L0", "L0"};
  for (size_t row = 0; row < keys.size(); ++row) index.Add(keys[row], static_cast<int>(row));
  index.MarkBuilt();
  const std::vector<std::pair<std::string, std::vector<int>>> cases = {
      {"L0", {0, 3, 5, 10, 11}}, {"N1", {1, 2, 7}}, {"N2", {4, 6, 8, 9}}};
  for (const auto& [key, rows] : cases) {
    RowIndex::Rows found = index.Find(key);
    EXPECT_EQ(std::vector<int>(found.begin, found.end), rows) << key;
  }
}

// The release schedule skips rows by their key's hash alone: every key filed
// must be told as possibly held, and a look-up of it still finds its rows.
TEST(RowIndex, EveryFiledKeyMayBeHeldByItsHash) {
  RowIndex index;
  std::vector<std::string> keys;
  for (int i = 0; i < 3000; ++i) keys.push_back("N" + std::to_string(i * 7));
  keys.push_back(TextKey(u"N\u00E4"));
  keys.push_back("");
  for (size_t i = 0; i < keys.size(); ++i) index.Add(keys[i], static_cast<int>(i));
  EXPECT_FALSE(index.MayHold(RowIndex::Hash(keys[0]))) << "answers only once built";
  index.MarkBuilt();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(index.MayHold(RowIndex::Hash(keys[i]))) << keys[i];
    EXPECT_EQ(index.Find(keys[i], 0), static_cast<int>(i)) << keys[i];
  }
  int told_absent = 0;
  for (int i = 0; i < 3000; ++i) told_absent += index.MayHold(RowIndex::Hash("M" + std::to_string(i))) ? 0 : 1;
  EXPECT_GT(told_absent, 2900) << "keys not filed are mostly told apart without a look-up";
}

// The survey's rows are those whose keys read as the survey's keys, and a
// node's children those whose parent reads as its id.
TEST(FieldKey, SurveyRowsAndChildrenMatchByText) {
  const char bytes[] =
      "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;TYPE\r\n"
      "B\xE4" ";S\x81;N1;L0;\r\n"
      "B\xE4" ";S\x8D;N\xE4" ";L0;\r\n"
      "B\xE4" ";S\x81;N3;N\xE4" ";T\r\n"
      "Ba;S\x81;N4;N\xE4" ";T\r\n"
      "B\xE4" ";S?;N5;N\xE4" ";T\r\n"
      "B\xE4" ";S\x90;N6;N\xE4" ";O\r\n";
  CUmfrage survey;
  ASSERT_TRUE(survey.table().OpenMemory(bytes, sizeof bytes - 1).ok());
  ASSERT_TRUE(survey.ReadKeys(1));
  EXPECT_EQ(survey.GetCompanyId(), u"B\u00E4");
  EXPECT_EQ(survey.GetSurveyId(), u"S\uFFFD");
  EXPECT_EQ(survey.GetChildRows(u"N\u00E4"), (std::vector<int>{2, 5}));
  EXPECT_EQ(survey.FindRow(kColParentNodeId, u"L0", 0), 0);
  EXPECT_EQ(survey.FindRow(kColParentNodeId, u"L0", 1), 1);
  EXPECT_EQ(survey.FindRow(kColNodeId, u"N\u00E4", 0), 1);
  EXPECT_EQ(survey.FindRow(kColNodeId, u"N4", 0), -1) << "another company's row";
  EXPECT_EQ(survey.FindRow(kColNodeId, u"N6", 0), 5);
}

// Short ASCII numbers are parsed from their bytes, the rest from their
// text: both ways give what the text gives.
TEST(FieldKey, NumbersReadAsTheirTextReads) {
  const std::vector<std::string> fields = {"12", " 7", "-5", "+3", "12abc", "", "x", "2147483648", "-99999999999",
                                           "0012", std::string(31, '9'), "1" + std::string(40, '0'), "3\xE4",
                                           "\t4"};
  std::string bytes = "COMPANY_ID;SURVEY_ID;P\r\n";
  for (const std::string& field : fields) bytes += "C;S;" + field + "\r\n";
  CUmfrage survey;
  ASSERT_TRUE(survey.table().OpenMemory(bytes.data(), bytes.size()).ok());
  for (size_t row = 0; row < fields.size(); ++row) {
    EXPECT_EQ(survey.GetInt(kColP, static_cast<int>(row)), ParseInt(survey.table().GetFieldText(row, 2)))
        << fields[row];
  }
  EXPECT_EQ(survey.GetInt(kColP, 0), 12);
  EXPECT_EQ(survey.GetInt(kColP, 7), 2147483647);
  EXPECT_EQ(survey.GetInt(kColW, 0), 0) << "a column the file lacks";
}

// Against the plain way, every field converted and compared as text, over
// tables of ASCII, Windows-1252 letters and bytes that code page lacks.
TEST(FieldKey, LookupsAgreeWithComparingConvertedTexts) {
  const std::vector<std::string> pieces = {"N1", "N\xE4", "N\x81", "N\x8D", "N?", "L0", "", "n1", "N\xC4"};
  std::mt19937 random(29);
  auto pick = [&]() { return pieces[random() % pieces.size()]; };
  for (int round = 0; round < 40; ++round) {
    std::string bytes = "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;TYPE\r\n";
    for (int row = 0; row < 40; ++row) {
      bytes += pick() + ";" + pick() + ";" + pick() + ";" + pick() + ";" + (random() % 9 == 0 ? "X" : "T") + "\r\n";
    }
    CUmfrage survey;
    ASSERT_TRUE(survey.table().OpenMemory(bytes.data(), bytes.size()).ok());
    CCsvTable& table = survey.table();
    ASSERT_TRUE(survey.ReadKeys(static_cast<int>(random() % 40)));
    auto is_survey_row = [&](int row) {
      return table.GetFieldText(row, 0) == survey.GetCompanyId() && table.GetFieldText(row, 1) == survey.GetSurveyId();
    };
    for (const std::string& piece : pieces) {
      const std::u16string value = table.ReadAsUtf8() ? Utf8ToUtf16(piece) : AnsiToUtf16(piece);
      std::vector<int> children;
      for (int row = 0; row < table.GetRowCount(); ++row) {
        if (!is_survey_row(row) || table.GetFieldText(row, 3) != value) continue;
        if (table.GetField(row, 4)[0] == 'X') break;
        children.push_back(row);
      }
      EXPECT_EQ(survey.GetChildRows(value), children) << round << " " << piece;
      for (int first : {0, 13, 39}) {
        int found = -1;
        for (int row = first; row < table.GetRowCount() && found < 0; ++row) {
          if (is_survey_row(row) && table.GetFieldText(row, 2) == value) found = row;
        }
        EXPECT_EQ(survey.FindRow(kColNodeId, value, first), found) << round << " " << piece;
      }
    }
  }
}

}  // namespace
}  // namespace px
