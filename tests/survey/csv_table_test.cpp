#include "survey/csv_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/message.h"
#include "platform/text.h"
#include "survey/csv_test_util.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

struct ReadCase {
  const char* file;
  std::vector<std::string> columns;
  char separator;
  CsvRows rows;
};

// Files read the same from disk and from memory.
const ReadCase kReadCases[] = {
    {"mixed_header_separators.csv", {"a", "b", "c"}, ';', {{"x,y", "z"}}},
    {"quoted_fields.csv", {"A", "B", "C"}, ';',
     {{"1;2", "say \"\"hi\"\"", "x"}, {"two\r\nlines", "", ""}}},
    {"blank_lines_no_final_line_end.csv", {"H1", "H2"}, ';', {{"a", "b"}, {"c", "d"}}},
    {"short_and_trailing_rows.csv", {"A", "B", "C"}, ';', {{"only"}, {"x", "y", ""}, {"", "", ""}}},
    {"cr_only_line_ends.csv", {"A", "B"}, ',', {{"x", "y"}, {"z", "w"}}},
    {"header_only.csv", {"COMPANY_ID", "SURVEY_ID", "NODE_ID"}, ';', {}},
    {"one_column.csv", {"NODE_ID"}, ';', {{"N1", "x"}, {"N2"}}},
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.file; }

class CsvReadCase : public testing::TestWithParam<ReadCase> {};

void ExpectTable(const CCsvTable& table, const ReadCase& c) {
  EXPECT_EQ(table.GetColumnCount(), static_cast<int>(c.columns.size()));
  for (size_t i = 0; i < c.columns.size(); ++i) EXPECT_EQ(table.FindColumn(c.columns[i]), static_cast<int>(i));
  EXPECT_EQ(table.GetSeparator(), c.separator);
  EXPECT_EQ(DumpRows(table), c.rows);
}

TEST_P(CsvReadCase, FileGivesColumnsSeparatorAndFields) {
  CCsvTable table;
  ASSERT_TRUE(table.Open(CsvFixture(GetParam().file)));
  ExpectTable(table, GetParam());
}

TEST_P(CsvReadCase, MemoryBufferGivesTheSameTable) {
  std::string bytes = ReadBytes(CsvFixture(GetParam().file));
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  ExpectTable(table, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CsvReadCase, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           for (char& ch : name) if (ch == '_') ch = 'x';
                           return name;
                         });

TEST(CsvTable, BackslashedQuoteTogglesQuotingOnlyInMemory) {
  CCsvTable table;
  ASSERT_TRUE(table.Open(CsvFixture("backslash_quote.csv")));
  EXPECT_EQ(DumpRows(table), (CsvRows{{"x\\\";y", "z"}}));

  std::string bytes = ReadBytes(CsvFixture("backslash_quote.csv"));
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  // There the backslashed quote closes quoting and the next one opens it to the end.
  EXPECT_EQ(DumpRows(table), (CsvRows{{"x\\", "y\";z\n"}}));
}

TEST(CsvTable, ZeroByteInAFileEndsARowUnlessQuoted) {
  CCsvTable table;
  ASSERT_TRUE(table.Open(CsvFixture("zero_bytes.csv")));
  EXPECT_EQ(DumpRows(table), (CsvRows{{"x", "y"}, {"z", "w"}, {"q", "s"}}));
}

TEST(CsvTable, ZeroByteEndsAMemoryBuffer) {
  std::string bytes = ReadBytes(CsvFixture("zero_bytes.csv"));
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(DumpRows(table), (CsvRows{{"x", "y"}}));
}

TEST(CsvTable, LastRowOfASingleByteIsRead) {
  const std::string bytes = "A;B\nx";
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(DumpRows(table), (CsvRows{{"x"}}));
}

TEST(CsvTable, GetFieldIsNullOutsideTheRowAndItsFields) {
  CCsvTable table;
  ASSERT_TRUE(table.Open(CsvFixture("short_and_trailing_rows.csv")));
  EXPECT_STREQ(table.GetField(0, 0), "only");
  EXPECT_EQ(table.GetField(0, 1), nullptr);
  EXPECT_EQ(table.GetField(-1, 0), nullptr);
  EXPECT_EQ(table.GetField(3, 0), nullptr);
  EXPECT_EQ(table.GetField(1, -1), nullptr);
  EXPECT_EQ(table.GetField(1, 30), nullptr);
}

TEST(CsvTable, FindColumnIsExactAndCaseSensitive) {
  CCsvTable table;
  ASSERT_TRUE(table.Open(CsvFixture("header_only.csv")));
  EXPECT_EQ(table.FindColumn("NODE_ID"), 2);
  EXPECT_EQ(table.FindColumn("node_id"), -1);
  EXPECT_EQ(table.FindColumn("NODE"), -1);
  EXPECT_EQ(table.FindColumn(""), -1);
}

TEST(CsvTable, SortRowsOrdersShorterKeysFirstAndKeepsEqualKeysInOrder) {
  CCsvTable table;
  ASSERT_TRUE(table.Open(CsvFixture("sort_keys.csv")));
  table.SortRows(table.FindColumn("NODE_ID"));
  EXPECT_EQ(DumpRows(table),
            (CsvRows{{"N1", "f"}, {"N9", "a"}, {"N10", "b"}, {"N10", "e"}, {"N11", "d"}, {"N100", "c"}}));
}

TEST(CsvTable, SortRowsPutsRowsWithoutTheKeyFirst) {
  const std::string bytes = "K;V\nb;1\na\nc;2\n";
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  table.SortRows(1);
  EXPECT_EQ(DumpRows(table), (CsvRows{{"a"}, {"b", "1"}, {"c", "2"}}));
}

// An editor's UTF-8 export starts with a byte-order mark: it is no part of
// the first name, and the fields are UTF-8 rather than the code page.
TEST(CsvTable, ByteOrderMarkMakesTheFieldsUtf8) {
  for (bool mark : {true, false}) {
    const std::string bytes = std::string(mark ? "\xEF\xBB\xBF" : "") + "K;V\r\n\"x\";M\xC3\xBC\r\n";
    CCsvTable table;
    ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(table.FindColumn("K"), 0);
    EXPECT_EQ(table.GetFieldText(0, 0), u"x");
    EXPECT_EQ(table.GetFieldText(0, 1), mark ? u"M\u00FC" : u"M\u00C3\u00BC");
    EXPECT_EQ(table.GetFieldText(0, 2), u"");
  }
}

// Without a mark, the whole input decides: well-formed UTF-8 that the default
// code page cannot read is UTF-8; well-formed UTF-8 that it can read stays in
// the code page and is flagged, as is any UTF-8 when a code page is set.
TEST(CsvTable, UnmarkedUtf8IsReadAsUtf8OnlyWhereTheCodePageCannotReadIt) {
  struct Case {
    const char* what;
    std::string field;
    bool code_page_set;
    std::u16string text;
    bool utf8;
    bool looks_like_utf8;
  };
  // "\xD9\x81" is the Arabic letter feh, whose second byte Windows-1252 lacks.
  const Case cases[] = {
      {"Arabic with feh", "\xD9\x81\xD9\x8A", false, u"\u0641\u064A", true, false},
      {"Arabic readable in 1252", "\xD9\x8A\xD9\x88", false, u"\u00D9\u0160\u00D9\u02C6", false, true},
      {"German in 1252", "M\xFCller", false, u"M\u00FCller", false, false},
      {"ASCII", "Mueller", false, u"Mueller", false, false},
      {"cut UTF-8", "\xD9\x81\xD9", false, u"\u00D9\uFFFD\u00D9", false, false},
      {"code page set", "\xD9\x81\xD9\x8A", true, u"\u00D9\uFFFD\u00D9\u0160", false, true},
  };
  for (const Case& c : cases) {
    if (c.code_page_set) setenv("PXVIEW_CODEPAGE", "CP1252", 1);
    const std::string bytes = "K;V\r\nx;" + c.field + "\r\n";
    CCsvTable table;
    ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size())) << c.what;
    EXPECT_EQ(table.GetFieldText(0, 1), c.text) << c.what;
    EXPECT_EQ(table.ReadAsUtf8(), c.utf8) << c.what;
    EXPECT_EQ(table.LooksLikeUtf8(), c.looks_like_utf8) << c.what;
    unsetenv("PXVIEW_CODEPAGE");
  }
}

// Rows are stored packed; many rows cross the storage's block boundaries.
// The encoding is told by the bytes beyond ASCII wherever they stand: in
// the last row of a file of many windows, in a quoted field, or after a zero
// that ends a quoted field's text (there they are no field's text, so the
// file stays in the code page).
TEST(CsvTable, BytesBeyondAsciiAnywhereDecideTheEncoding) {
  struct Case {
    const char* what;
    std::string last_row;
    bool utf8;
  };
  const Case cases[] = {
      {"plain", "x;\xD9\x81", true},
      {"quoted", "x;\"a;\xD9\x81\"", true},
      {"none", "x;y", false},
      {"after a zero", std::string("x;\"a\0\xFF\"", 8), false},
  };
  std::string rows = "K;V\r\n";
  for (int i = 0; i < 20000; ++i) rows += "k" + std::to_string(i) + ";plain ascii text\r\n";
  for (const Case& c : cases) {
    const std::string bytes = rows + c.last_row + "\r\n";
    CCsvTable table;
    ASSERT_TRUE(table.Open(WriteTempFile("beyond_ascii.csv", bytes))) << c.what;
    EXPECT_EQ(table.ReadAsUtf8(), c.utf8) << c.what;
    EXPECT_FALSE(table.LooksLikeUtf8()) << c.what;
  }
}

TEST(CsvTable, ManyRowsKeepTheirFields) {
  std::string bytes = "K;V\r\n";
  for (int i = 0; i < 200000; ++i) bytes += std::to_string(i % 977) + ";\"v" + std::to_string(i) + "\"\r\n";
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  ASSERT_EQ(table.GetRowCount(), 200000);
  table.SortRows(0);
  EXPECT_STREQ(table.GetField(0, 0), "0");
  EXPECT_STREQ(table.GetField(0, 1), "v0");
  EXPECT_STREQ(table.GetField(1, 1), "v977");
  EXPECT_STREQ(table.GetField(199999, 0), "976");
  EXPECT_EQ(table.GetField(199999, 2), nullptr);
}

// A row up to 255 bytes keeps its field starts in a byte each, a longer one
// in two: rows on both sides of that limit, with a quoted first field and
// thirty fields, the last one past the limit, read back whole.
TEST(CsvTable, RowsOnBothSidesOfTheShortRowLimitKeepEveryField) {
  for (int length : {200, 254, 255, 256, 257, 300, 65000}) {
    std::vector<std::string> fields = {"\"first\""};
    for (int i = 1; i < 29; ++i) fields.push_back("f" + std::to_string(i));
    std::string row;
    for (const std::string& field : fields) row += field + ";";
    fields.push_back(std::string(length - row.size(), 'z'));
    row += fields.back();
    ASSERT_EQ(row.size(), static_cast<size_t>(length));
    std::string bytes = "H\r\n" + row + "\r\nnext;row\r\n";
    CCsvTable table;
    ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size())) << length;
    fields[0] = "first";
    CsvRows rows = DumpRows(table);
    ASSERT_EQ(rows.size(), 2u) << length;
    EXPECT_EQ(rows[0], fields) << length;
    EXPECT_EQ(rows[1], (std::vector<std::string>{"next", "row"})) << length;
  }
}

// Survey rows end in many empty columns, which the table keeps without
// storing them: each still reads as an empty field, and the row's field count
// stays that of its line, also where quotes make a field empty or where the
// text before the empty fields is short but the whole line is long.
TEST(CsvTable, EmptyFieldsAtTheEndOfARowReadAsEmptyFields) {
  const std::string long_empty_tail(300, ';');
  struct Case {
    std::string row;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"a;;", {"a", "", ""}},
      {"a;b;;;", {"a", "b", "", "", ""}},
      {";;", {"", "", ""}},
      {"a;\"\";\"\"", {"a", "", ""}},
      {"a;\"\";x;\"\"", {"a", "", "x", ""}},
      {"a;\"\"\"\";;", {"a", "\"\"", "", ""}},
      {"\"q\";;", {"q", "", ""}},
      {std::string(300, 'w') + ";;", {std::string(300, 'w'), "", ""}},
      {"a;" + std::string(280, 'w') + ";x" + long_empty_tail.substr(0, 20),
       [] {
         std::vector<std::string> f = {"a", std::string(280, 'w'), "x"};
         f.resize(23);
         return f;
       }()},
      {"a" + long_empty_tail, std::vector<std::string>{"a", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                                       "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    std::string bytes = "H\r\n" + c.row + "\r\nnext;row;\r\n";
    CCsvTable table;
    ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size())) << c.row;
    CsvRows rows = DumpRows(table);
    ASSERT_EQ(rows.size(), 2u) << c.row;
    EXPECT_EQ(rows[0], c.fields) << c.row;
    EXPECT_EQ(rows[1], (std::vector<std::string>{"next", "row", ""})) << c.row;
    EXPECT_EQ(table.GetField(0, static_cast<int>(c.fields.size())), nullptr) << c.row;
  }
}

// A field's view ends where its zero-terminated text ends, whatever quotes,
// zero bytes inside quotes, dropped empty fields or two-byte starts the row
// holds; an absent field is a view without data.
TEST(CsvTable, FieldBytesAreTheFieldsTextUpToItsEnd) {
  using namespace std::string_literals;
  struct Case {
    std::string row;
    std::vector<std::string> fields;
  };
  const std::string wide(300, 'w');
  const Case cases[] = {
      {"a;\"b\";c", {"a", "b", "c"}},
      {"\"\";\"\";x", {"", "", "x"}},
      {"\"a;b\";\"\"\"\";\"q\"", {"a;b", "\"\"", "q"}},
      {"\"x\0y\";z;\"\0\";w"s, {"x", "z", "", "w"}},
      {"\"x\0y\";\"k\";;"s, {"x", "k", "", ""}},
      {"\"" + wide + "\0tail\";\""s + wide + "\";e", {wide, wide, "e"}},
      {"\"" + wide + "\";" + wide + ";;", {wide, wide, "", ""}},
      {"\"a\"b;c\"d\"", {"\"a\"b", "c\"d\""}},
      {"x;" + std::string(15, 'l'), {"x", std::string(15, 'l')}},
      {"x;" + std::string(16, 'l') + ";;", {"x", std::string(16, 'l'), "", ""}},
      {"x;\"" + std::string(17, 'l') + "\"", {"x", std::string(17, 'l')}},
  };
  for (const Case& c : cases) {
    const std::string bytes = "A;B;C;D\r\n" + c.row + "\r\nnext;\"row\"\r\n";
    CCsvTable table;
    ASSERT_TRUE(table.Open(WriteTempFile("field_bytes.csv", bytes))) << c.row;
    CsvRows rows = DumpRows(table);
    ASSERT_EQ(rows.size(), 2u) << c.row;
    EXPECT_EQ(rows[0], c.fields) << c.row;
    EXPECT_EQ(rows[1], (std::vector<std::string>{"next", "row"})) << c.row;
    for (int row = 0; row < table.GetRowCount(); ++row) {
      for (int column = -1; column <= CCsvTable::kMaxFields; ++column) {
        const char* field = table.GetField(row, column);
        const std::string_view bytes_of = table.GetFieldBytes(row, column);
        EXPECT_EQ(bytes_of.data(), field) << c.row << " " << column;
        EXPECT_EQ(bytes_of, field ? std::string_view(field) : std::string_view()) << c.row << " " << column;
      }
    }
  }
}

// More rows of KeyValueRows than one block holds.
constexpr int kRowsOfBlocks = 150000;

// `count` rows "k<count - i>;v<i>" under the header "K;V".
std::string KeyValueRows(int count) {
  std::string bytes = "K;V\r\n";
  for (int i = 0; i < count; ++i) bytes += "k" + std::to_string(count - i) + ";v" + std::to_string(i) + "\r\n";
  return bytes;
}

// A reader done with some rows releases the blocks holding them: those rows
// read as absent (and sort as empty fields), every other row stays whole.
TEST(CsvTable, RowsOfAReleasedBlockReadAsAbsentAndTheOthersStayWhole) {
  const int count = kRowsOfBlocks;
  const std::string bytes = KeyValueRows(count);
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  ASSERT_GE(table.GetBlockCount(), 2);
  EXPECT_EQ(table.GetBlockOfRow(-1), -1);
  EXPECT_EQ(table.GetBlockOfRow(count), -1);
  EXPECT_EQ(table.GetBlockOfRow(0), 0);
  EXPECT_EQ(table.GetBlockOfRow(count - 1), table.GetBlockCount() - 1);
  table.ReleaseBlock(0);
  table.ReleaseBlock(-1);
  table.ReleaseBlock(table.GetBlockCount());
  int released = 0;
  for (int row = 0; row < count; ++row) {
    if (table.GetBlockOfRow(row) == 0) {
      ++released;
      ASSERT_EQ(table.GetField(row, 0), nullptr) << row;
      continue;
    }
    ASSERT_STREQ(table.GetField(row, 1), ("v" + std::to_string(row)).c_str()) << row;
  }
  ASSERT_GT(released, 0);
  table.SortRows(0);  // released rows first, then by key: k1 is the last row read
  EXPECT_EQ(table.GetField(released - 1, 0), nullptr);
  EXPECT_STREQ(table.GetField(released, 0), "k1");
  EXPECT_STREQ(table.GetField(released, 1), ("v" + std::to_string(count - 1)).c_str());
}

// A reader takes a row's fields in turn, and the table keeps that row's
// layout at hand: it must not outlive the row's block, nor a sort.
TEST(CsvTable, TheRowReadLastReadsAsItIsNowAfterReleaseAndSort) {
  const int count = kRowsOfBlocks;
  const std::string bytes = KeyValueRows(count);
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  ASSERT_GE(table.GetBlockCount(), 2);
  ASSERT_STREQ(table.GetField(0, 1), "v0");
  EXPECT_EQ(table.GetRowLine(0), 2);
  table.ReleaseBlock(0);
  EXPECT_EQ(table.GetField(0, 1), nullptr);
  EXPECT_EQ(table.GetRowLine(0), 0) << "a released row's line goes with its block";
  EXPECT_EQ(table.GetFieldBytes(0, 0).data(), nullptr);
  const int last = count - 1;
  ASSERT_STREQ(table.GetField(last, 0), "k1");
  table.SortRows(0);  // the released rows first, then k1, ...: the last row moves
  ASSERT_NE(table.GetField(last, 0), nullptr);
  EXPECT_STRNE(table.GetField(last, 0), "k1");
  int k1 = -1;
  for (int row = 0; row < count && k1 < 0; ++row) {
    if (table.GetField(row, 0) && std::string_view(table.GetField(row, 0)) == "k1") k1 = row;
  }
  ASSERT_GE(k1, 0);
  EXPECT_STREQ(table.GetField(k1, 1), ("v" + std::to_string(count - 1)).c_str());
  EXPECT_EQ(table.GetRowLine(k1), count + 1);
  table.Close();
  EXPECT_EQ(table.GetField(0, 0), nullptr);
}

TEST(CsvTable, NamesAndFieldsBeyondThirtyAreDroppedFromTheirLineOnly) {
  CCsvTable table;
  ASSERT_TRUE(table.Open(CsvFixture("too_many_fields.csv")));
  EXPECT_EQ(table.GetColumnCount(), 30);
  EXPECT_EQ(table.FindColumn("c29"), 29);
  EXPECT_EQ(table.FindColumn("c30"), -1);
  ASSERT_EQ(table.GetRowCount(), 2);
  EXPECT_STREQ(table.GetField(0, 29), "v29");
  EXPECT_EQ(table.GetField(0, 30), nullptr);
  EXPECT_EQ(DumpRows(table)[1], (std::vector<std::string>{"next", "row"}));
}

TEST(CsvTable, MissingOrEmptyInputFailsWithTheReasonAndNoMessage) {
  MessageRecorder messages;
  CCsvTable table;
  const std::string missing = CsvFixture("no_such_file.csv").string();
  EXPECT_EQ(Utf16ToUtf8(table.Open(missing).ToText()), missing + ": it cannot be read (No such file or directory)");
  const std::string empty = CsvFixture("empty.csv").string();
  EXPECT_EQ(Utf16ToUtf8(table.Open(empty).ToText()), empty + ": it is empty");
  const std::string folder = testing::TempDir();
  EXPECT_EQ(table.Open(folder).what(), u"it is a folder");
  EXPECT_EQ(table.OpenMemory("", 0).ToText(), u"buffer: it holds no header line");
  EXPECT_FALSE(table.OpenMemory(nullptr, 5));
  EXPECT_TRUE(messages.lines().empty());
}

struct FailureCase {
  const char* file;
  const char* message_end;  // after "<path>, "
};

// The reader names file and line; whether a person sees it is the caller's
// choice (the survey shows it, the survey list does not).
TEST(CsvTable, MalformedFileFailsEmptyNamingFileAndLine) {
  const FailureCase cases[] = {
      {"header_without_line_end.csv", "line 1: the header line has no line end."},
      {"unclosed_quote.csv", "line 5: a quote opened in this row is not closed before the end of the file."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.file);
    MessageRecorder messages;
    CCsvTable table;
    ASSERT_TRUE(table.Open(CsvFixture("sort_keys.csv")));
    Status status = table.Open(CsvFixture(c.file));
    EXPECT_FALSE(status);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 0);
    EXPECT_EQ(Utf16ToUtf8(status.ToText()), CsvFixture(c.file).string() + ", " + c.message_end);
    EXPECT_TRUE(messages.lines().empty());
  }
}

TEST(CsvTable, MemoryBufferEndingInsideQuotesKeepsItsLastRow) {
  std::string bytes = ReadBytes(CsvFixture("unclosed_quote.csv"));
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(DumpRows(table), (CsvRows{{"a", "multi\nline", "x"}, {"b", "c"}, {"\"never closed;d\ne;f\n"}}));
}

TEST(CsvTable, HeaderWithoutLineEndFailsInMemoryWithoutMessage) {
  MessageRecorder messages;
  const std::string bytes = "A;B;C";
  CCsvTable table;
  EXPECT_EQ(table.OpenMemory(bytes.data(), bytes.size()).ToText(), u"buffer, line 1: the header line has no line end.");
  EXPECT_EQ(table.GetColumnCount(), 0);
  EXPECT_TRUE(messages.lines().empty());
}

TEST(CsvTable, LongestRowFitsAndOneByteMoreFailsWithoutTouchingLaterRows) {
  const int longest = CCsvTable::kMaxLineLength - 1;  // the line end takes the last byte
  // Rows before the long one make it start deep inside the window.
  std::string prefix = "A;B\n";
  for (int i = 0; i < 3000; ++i) prefix += "row" + std::to_string(i) + ";x\n";

  std::string fits = prefix + std::string(longest - 2, 'f') + ";g\nlast;row\n";
  auto path = WriteTempFile("longest.csv", fits);
  CCsvTable table;
  ASSERT_TRUE(table.Open(path));
  ASSERT_EQ(table.GetRowCount(), 3002);
  EXPECT_EQ(std::string(table.GetField(3000, 0)).size(), static_cast<size_t>(longest - 2));
  EXPECT_STREQ(table.GetField(3000, 1), "g");
  EXPECT_STREQ(table.GetField(3001, 0), "last");

  std::string too_long = prefix + std::string(longest + 1, 'f') + "\nlast;row\n";
  path = WriteTempFile("too_long.csv", too_long);
  Status status = table.Open(path);
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_EQ(Utf16ToUtf8(status.ToText()),
            path.string() + ", line 3002: the line is too long (at most 65406 bytes can be read).");
  EXPECT_FALSE(table.OpenMemory(too_long.data(), too_long.size()));
}

TEST(CsvTable, FileAcrossManyWindowsReadsLikeTheSameBytesInMemory) {
  std::string bytes = "NODE_ID;TEXT;NOTE\r\n";
  for (int i = 0; i < 20000; ++i) {
    bytes += "N" + std::to_string(i) + ";\"text " + std::to_string(i) + "; with\r\nline end\";";
    bytes += std::string(i % 97, 'x') + "\r\n";
  }
  auto path = WriteTempFile("windows.csv", bytes);
  CCsvTable from_file;
  ASSERT_TRUE(from_file.Open(path));
  CCsvTable from_memory;
  ASSERT_TRUE(from_memory.OpenMemory(bytes.data(), bytes.size()));
  ASSERT_EQ(from_file.GetRowCount(), 20000);
  EXPECT_EQ(DumpRows(from_file), DumpRows(from_memory));
  EXPECT_STREQ(from_file.GetField(12345, 1), "text 12345; with\r\nline end");
}

// Runs of separators (the empty columns survey rows end in) are passed a
// word at a time: every length and place of a run, up to and beyond the
// thirty fields kept, in rows that cross the file's windows, reads as its
// fields.
TEST(CsvTable, RunsOfSeparatorsGiveTheirEmptyFieldsAnywhere) {
  std::string bytes = "A;B\r\n";
  CsvRows expected;
  for (int round = 0; bytes.size() < 200000; ++round) {
    for (int run = 0; run <= 40; ++run) {
      const std::string head(round % 11, 'h');
      const std::string tail = run % 3 == 0 && run > 0 ? "" : "t";  // a line of nothing is no row
      bytes += head + std::string(run, ';') + tail + (run % 2 ? "\r\n" : "\n");
      std::vector<std::string> fields(1, run == 0 ? head + tail : head);
      for (int i = 0; i < run; ++i) fields.push_back(i + 1 == run ? tail : "");
      fields.resize(std::min<size_t>(fields.size(), CCsvTable::kMaxFields));
      expected.push_back(fields);
    }
  }
  CCsvTable from_file;
  ASSERT_TRUE(from_file.Open(WriteTempFile("separator_runs.csv", bytes)));
  EXPECT_EQ(DumpRows(from_file), expected);
  CCsvTable from_memory;
  ASSERT_TRUE(from_memory.OpenMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(DumpRows(from_memory), expected);
}

TEST(CsvTable, LineNumbersCountLineEndsInsideQuotedFields) {
  auto path = WriteTempFile("line_numbers.csv", "A;B\r\n\r\n\"1\r\n2\r\n3\";x\r\n\"open\r\n");
  CCsvTable table;
  const Status status = table.Open(path);
  EXPECT_EQ(status.line(), 6);
  EXPECT_EQ(status.what(), u"a quote opened in this row is not closed before the end of the file.");
}

TEST(CsvTable, CloseEmptiesTheTableAndResetsTheSeparator) {
  CCsvTable table;
  ASSERT_TRUE(table.Open(CsvFixture("cr_only_line_ends.csv")));
  ASSERT_EQ(table.GetSeparator(), ',');
  table.Close();
  EXPECT_EQ(table.GetRowCount(), 0);
  EXPECT_EQ(table.GetColumnCount(), 0);
  EXPECT_EQ(table.GetSeparator(), ';');
  EXPECT_EQ(table.FindColumn("A"), -1);
  EXPECT_EQ(table.GetPath(), CsvFixture("cr_only_line_ends.csv"));
}

// A message about a row must name the line an editor shows, also after blank
// lines, quoted line breaks and the sort.
TEST(CsvTable, RowsKnowTheLineTheyStartOn) {
  const std::string bytes = "K;T\r\nN10;a\r\n\r\n\r\nN2;\"two\r\nlines\"\r\nN1;c\r\n";
  CCsvTable table;
  ASSERT_TRUE(table.Open(WriteTempFile("lines.csv", bytes)));
  EXPECT_EQ(table.GetRowLine(0), 2);
  EXPECT_EQ(table.GetRowLine(1), 5);
  EXPECT_EQ(table.GetRowLine(2), 7);
  table.SortRows(0);
  EXPECT_STREQ(table.GetField(0, 0), "N1");
  EXPECT_EQ(table.GetRowLine(0), 7);
  EXPECT_EQ(table.GetRowLine(2), 2);
  EXPECT_EQ(table.GetRowLine(3), 0);
}

}  // namespace
}  // namespace px

namespace px {
namespace {

// Rows of several blocks: "<row>;<row * 7>;text <row>;<rows - row>" below a
// header, so that sorting by D turns the rows round.
std::string NumberedRows(int rows) {
  std::string bytes = "A;B;C;D\r\n";
  for (int row = 0; row < rows; ++row) {
    bytes += std::to_string(row) + ";" + std::to_string(row * 7) + ";text " + std::to_string(row) + ";" +
             std::to_string(rows - row) + "\r\n";
  }
  return bytes;
}

TEST(CsvTableThreads, SeveralThreadsReadTheRowsAtOnceEachInItsOwnOrder) {
  const std::string bytes = NumberedRows(40000);
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
  ASSERT_GE(table.GetBlockCount(), 2);
  const CsvRows expected = DumpRows(table);
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // Each thread steps through the rows with its own stride, a field at a time.
      for (int i = 0; i < table.GetRowCount(); ++i) {
        const int row = static_cast<int>((static_cast<int64_t>(i) * (2 * t + 1)) % table.GetRowCount());
        for (int column = 0; column < 3; ++column) {
          if (table.GetFieldBytes(row, column) != expected[row][column]) ++wrong[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// A thread that read a row before the table changed reads it anew after.
TEST(CsvTableThreads, AThreadsLastRowIsForgottenWhenRowsMoveOrGo) {
  const std::string bytes = NumberedRows(20000);
  constexpr int kRow = 10000;
  struct Change {
    const char* what;
    std::function<void(CCsvTable&)> change;
    const char* field;  // of the row after the change, null when absent
  };
  const Change changes[] = {
      {"its block released", [](CCsvTable& table) { table.ReleaseBlock(table.GetBlockOfRow(kRow)); }, nullptr},
      {"another block released", [](CCsvTable& table) { table.ReleaseBlock(table.GetBlockOfRow(kRow) + 1); },
       "10000"},
      {"sorted", [](CCsvTable& table) { table.SortRows(3); }, "9999"},
      {"closed", [](CCsvTable& table) { table.Close(); }, nullptr},
      {"read anew", [&bytes](CCsvTable& table) {
         const std::string other = NumberedRows(kRow) + "other;1;2;3\r\n" + bytes.substr(bytes.find('\n') + 1);
         ASSERT_TRUE(table.OpenMemory(other.data(), other.size()));
       }, "other"},
  };
  for (const Change& c : changes) {
    CCsvTable table;
    ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()));
    std::string before, after;
    std::promise<void> read, changed;
    std::thread reader([&] {
      before = std::string(table.GetFieldBytes(kRow, 0));
      read.set_value();
      changed.get_future().wait();
      const char* field = table.GetField(kRow, 0);
      after = field ? field : "(absent)";
    });
    read.get_future().wait();
    c.change(table);
    changed.set_value();
    reader.join();
    EXPECT_EQ(before, "10000") << c.what;
    EXPECT_EQ(after, c.field ? c.field : "(absent)") << c.what;
  }
}

}  // namespace
}  // namespace px
