// A large file is read in pieces on several threads; here small files are,
// with piece boundaries at every byte, and must read exactly as on one thread.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "survey/csv_table.h"
#include "survey/csv_table_image.h"
#include "survey/csv_test_util.h"

namespace px {
namespace {

using namespace std::string_literals;

std::string ImageOfFile(const std::filesystem::path& path) {
  CCsvTable table;
  const Status status = table.Open(path);
  return TableImage(table, status);
}

std::string ReadOnOneThread(const std::filesystem::path& path) {
  ReadInPieces one(0, 1);
  return ImageOfFile(path);
}

// Pieces of one byte each on `pieces` threads: the rows' bytes split into `pieces` equal parts.
std::string ReadInPiecesOf(const std::filesystem::path& path, int pieces) {
  ReadInPieces split(1, pieces);
  return ImageOfFile(path);
}

// Reads `bytes` on one thread and split in 2, 3 and 5 parts and at every byte.
void ExpectSameInPieces(const std::string& name, const std::string& bytes) {
  SCOPED_TRACE(name);
  const std::filesystem::path path = WriteTempFile("pieces_" + name, bytes);
  const std::string expected = ReadOnOneThread(path);
  for (int pieces : {2, 3, 5, static_cast<int>(bytes.size())}) {
    SCOPED_TRACE(pieces);
    EXPECT_EQ(ReadInPiecesOf(path, pieces), expected);
  }
  std::filesystem::remove(path);
}

struct PieceCase {
  const char* name;
  std::string bytes;
};

const PieceCase kPieceCases[] = {
    {"quoted_line_ends", "A;B\r\n1;\"two\r\nlines\"\r\n2;\"x\ny\"\n3;\"\"\"q\"\"\"\r\n4;\"a\rb\";c\r5;\"\r\n\r\n\"\n"},
    {"line_ends", "A;B\r\n\r\nx;y\r\n\rz;w\n\r\nq;s\r\r\nt\n"},
    {"backslash_quotes", "A;B\nx\\\";y\n\\\"a;\"b\\\"c\";d\ne\\\\\";f\n\"g\\\"\n;h\";i\n"},
    {"blank_lines", "A;B\n\n\n1;2\n\r\n\r\n\n\n3;4\n\n\r\r\n"},
    {"zero_bytes", "A;B\nx;y\0z;w\n\"q\0r\";s\n\0\0t;u\n\0\n\"\0\"\n"s},
    {"fields_beyond_thirty", "A;B\n" + std::string(68, ';') + "z\nx;y\n" + std::string(40, ';') + "\nw\n"},
    {"unclosed_quote_at_the_end", "A;B\n1;2\n3;\"never\nclosed;4\n5;6\n"},
    {"quote_opened_on_the_last_byte", "A;B\n1;2\n3;\""},
    {"byte_order_mark", "\xEF\xBB\xBF" "A;B\n\xC3\xBC;x\n\"y\n\xE4\";z\n"},
    {"utf8_without_mark", "A;B\nx;\xC3\xBC\n" "y;z\n\"\xE2\x82\xAC\";w\n"},
    {"code_page_bytes", "A;B\nx;\xFC\n" "y;z\n"},
    {"comma_and_doubled_quotes", "A,B\n\"a,b\",c\n\"\"\"\",d\n\"\",\"\"\n"},
    {"no_final_line_end", "A;B\nx;y\nz;w"},
    {"empty_fields_at_the_end", "A;B;C\nx;;\n;;\n\"\";\"\"\n;\n"},
    {"header_only", "A;B\r\n\r\n\n"},
    {"header_with_quotes", "A\";B\n\"x;y\n"},
};

void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.name; }

class CsvPieceCase : public testing::TestWithParam<PieceCase> {};

TEST_P(CsvPieceCase, ReadsAsOnOneThreadWhereverThePiecesStart) {
  ExpectSameInPieces(GetParam().name, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, CsvPieceCase, testing::ValuesIn(kPieceCases),
                         [](const testing::TestParamInfo<PieceCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) if (ch == '_') ch = 'x';
                           return name;
                         });

TEST(CsvTablePieces, SmallFileIsReadInPiecesWhenThePiecesAreSmall) {
  const std::filesystem::path path = WriteTempFile("pieces_blocks", "A;B\n1;2\n3;4\n5;6\n");
  CCsvTable table;
  ASSERT_TRUE(table.Open(path));
  EXPECT_EQ(table.GetBlockCount(), 1);
  ReadInPieces split(1, 3);
  ASSERT_TRUE(table.Open(path));
  // Each piece stores its rows in blocks of its own.
  EXPECT_EQ(table.GetBlockCount(), 3);
  EXPECT_EQ(DumpRows(table), (CsvRows{{"1", "2"}, {"3", "4"}, {"5", "6"}}));
  std::filesystem::remove(path);
}

TEST(CsvTablePieces, QuotedLineEndsAcrossWholePiecesKeepTheirRowsAndLines) {
  std::string bytes = "A;B\n1;\"";
  for (int i = 0; i < 300; ++i) bytes += "x\r\n";
  bytes += "\";y\n2;z\n";
  for (int i = 0; i < 100; ++i) bytes += "\"" + std::to_string(i) + "\n\";w\r\n";
  const std::filesystem::path path = WriteTempFile("pieces_quoted", bytes);
  const std::string expected = ReadOnOneThread(path);
  EXPECT_NE(expected.find("\n303:[2][z]"), std::string::npos) << expected.substr(0, 200);
  for (int pieces : {2, 4, 7, 16, 64}) EXPECT_EQ(ReadInPiecesOf(path, pieces), expected) << pieces;
  std::filesystem::remove(path);
}

TEST(CsvTablePieces, FirstFailureIsTheOneOfTheReadOnOneThread) {
  std::string rows;
  for (int i = 0; i < 2000; ++i) rows += "r" + std::to_string(i) + ";x\r\n";
  const std::string longest(CCsvTable::kMaxLineLength - 1, 'f');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"longest_fits", "A;B\n" + rows + longest + "\n" + rows},
      {"too_long", "A;B\n" + rows + longest + "g\n" + rows + "\"unclosed\n"},
      {"too_long_quoted", "A;B\n" + rows + "\"" + longest + "\"\n" + rows},
      {"too_long_at_the_end", "A;B\n" + rows + longest + "g"},
      {"unclosed_after_rows", "A;B\n" + rows + "\"" + rows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = WriteTempFile(std::string("pieces_") + c.name, c.bytes);
    const std::string expected = ReadOnOneThread(path);
    for (int pieces : {2, 3, 4, 7, 16}) EXPECT_EQ(ReadInPiecesOf(path, pieces), expected) << pieces;
    std::filesystem::remove(path);
  }
}

TEST(CsvTablePieces, EverySurveyFixtureReadsAsOnOneThread) {
  std::vector<std::filesystem::path> files = {PX_SOURCE_DIR "/resources/demo/Baeckerei.csv"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PX_TEST_DATA_DIR)) {
    if (entry.is_regular_file() && entry.path().extension() == ".csv") files.push_back(entry.path());
  }
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::string expected = ReadOnOneThread(file);
    for (int pieces : {2, 3, 7, 16, 61}) EXPECT_EQ(ReadInPiecesOf(file, pieces), expected) << pieces;
  }
}

// Files of the bytes the rules look at, at random: every boundary meets them in every order.
TEST(CsvTablePieces, FilesOfRuleBytesReadAsOnOneThread) {
  const char alphabet[] = {'"', '"', '\\', '\r', '\n', '\n', '\0', ';', ',', 'a', 'b', '\xC3', '\xBC'};
  std::mt19937 random(29);
  for (int file = 0; file < 300; ++file) {
    std::string bytes = file % 2 ? "A;B;C\n" : "";
    const size_t length = 1 + random() % 120;
    while (bytes.size() < length) bytes += alphabet[random() % sizeof alphabet];
    ExpectSameInPieces("random" + std::to_string(file % 8), bytes);
    if (testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace px
