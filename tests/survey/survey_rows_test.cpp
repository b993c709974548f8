// The passes over a survey table's rows give the same whether they run in
// one pass or in pieces on several threads: the parent index (rows of a key
// in row order, hashes of node ids), the sorted row order, and every survey
// fixture opened. Pieces of a few rows put boundaries everywhere.
#include "survey/survey_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/survey_dump.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/work_pieces.h"
#include "survey/csv_table.h"
#include "survey/field_key.h"
#include "survey/row_index.h"
#include "survey/row_pieces.h"
#include "survey/umfrage.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

// Work in pieces of `rows` rows on up to `threads` threads while it lives.
class InPieces {
 public:
  InPieces(int threads, size_t rows) {
    SetWorkThreadLimit(threads);
    SetRowsPerPiece(rows);
  }
  ~InPieces() {
    SetWorkThreadLimit(0);
    SetRowsPerPiece(0);
  }
};

// The piece sizes each case runs with, against one pass on one thread.
const size_t kPieceRows[] = {1, 2, 3, 5};

const char kHeader[] = "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;TYPE\r\n";

struct IndexCase {
  const char* name;
  std::string rows;  // below kHeader
};

const IndexCase kIndexCases[] = {
    {"pages and children", "C1;S1;N1;L0;\r\nC1;S1;N2;N1;T\r\nC1;S1;N3;N1;O\r\nC1;S1;N4;L0;\r\nC1;S1;N5;N4;O\r\n"
                           "C1;S1;N6;N4;O\r\nC1;S1;N7;N6;O\r\nC1;S1;N8;N4;X\r\nC1;S1;N9;N4;O\r\n"},
    {"duplicate ids, parents apart", "C1;S1;A;L0;\r\nC1;S1;B;A;\r\nC1;S1;A;B;\r\nC1;S1;B;A;\r\nC1;S1;C;B;\r\n"
                                     "C1;S1;A;A;\r\nC1;S1;A;C;\r\nC1;S1;B;A;\r\n"},
    {"missing fields", "C1;S1;N1;L0;\r\nC1;S1;N2\r\nC1;S1\r\nC1;S1;N3;;\r\nC1;S1;;N1;\r\nC1\r\nC1;S1;N4;L0\r\n"},
    {"rows of other surveys", "C1;S1;N1;L0;\r\nC2;S1;N2;N1;\r\nC1;S2;N3;N1;\r\nC1;S1;N4;N1;\r\nc1;S1;N5;N1;\r\n"
                              "C1;S1 ;N6;N1;\r\nC1;S1;N7;N1;\r\nC;S1;N8;N1;\r\nC1S1;;N9;N1;\r\n"},
    {"keys of other case or length", "C1;S1;N1;L0;\r\nC1;S1;n1;N1;\r\nC1;S1;N10;n1;\r\nC1;S1;N1 ;N1;\r\n"
                                     "C1;S1;N11;N1 ;\r\nC1;S1;N;N10;\r\nC1;S1;N12;N1;\r\n"},
    {"bytes beyond ASCII", "C1;S1;N\xE4;L0;\r\nC1;S1;N2;N\xE4;\r\nC1;S1;N3;N2;\r\nC1;S1;N4;N\xE4;\r\nC\xE4;S1;N5;N2;\r\n"
                           "C1;S1;N6;N2;\r\nC1;S1;N7;N\x81;\r\nC1;S1;N8;N\x8D;\r\n"},
    {"unsorted", "C1;S1;N9;N4;\r\nC1;S1;N2;N1;\r\nC1;S1;N4;L0;\r\nC1;S1;N1;L0;\r\nC1;S1;N3;N1;\r\nC1;S1;N5;N4;\r\n"},
};

// What the index tells of every key a field of the table holds (and of a
// few it does not), and the node hashes.
std::string DescribeIndex(const CCsvTable& table, const std::u16string& company, const std::u16string& survey) {
  const SurveyRows rows(table, table.FindColumn("COMPANY_ID"), company, table.FindColumn("SURVEY_ID"), survey);
  RowIndex index;
  std::vector<size_t> node_hashes;
  rows.FillParentIndex(table.FindColumn("PARENT_NODE_ID"), table.FindColumn("NODE_ID"), &index, &node_hashes);
  std::set<std::string> keys = {"", "L", "L00", "missing"};
  for (int row = 0; row < table.GetRowCount(); ++row) {
    for (int column = 0; column < table.GetColumnCount(); ++column) {
      std::string formed;
      keys.insert(std::string(FieldKey(table, row, column, &formed)));
    }
  }
  std::ostringstream out;
  for (const std::string& key : keys) {
    out << "[" << key << "]";
    for (RowIndex::Rows found = index.Find(key); found.begin != found.end; ++found.begin) out << " " << *found.begin;
    out << (index.MayHold(RowIndex::Hash(key)) ? " may" : "") << "\n";
  }
  for (size_t hash : node_hashes) out << hash << (index.MayHold(hash) ? " may\n" : "\n");
  return out.str();
}

TEST(SurveyRows, IndexInPiecesIsTheIndexOfOnePass) {
  for (const IndexCase& c : kIndexCases) {
    const std::string bytes = kHeader + c.rows;
    CCsvTable table;
    ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()).ok()) << c.name;
    for (const std::u16string& company : {std::u16string(u"C1"), std::u16string(u"C\u00E4")}) {
      std::string one_pass;
      {
        InPieces one(1, 0);
        one_pass = DescribeIndex(table, company, u"S1");
      }
      for (size_t rows : kPieceRows) {
        InPieces pieces(4, rows);
        EXPECT_EQ(DescribeIndex(table, company, u"S1"), one_pass) << c.name << ", pieces of " << rows;
      }
    }
  }
}

TEST(SurveyRows, FilesTheSurveysOwnRowsUnderTheirParentInRowOrder) {
  const std::string bytes = std::string(kHeader) + kIndexCases[3].rows + "C1;S1;N10;N1;\r\n";
  CCsvTable table;
  ASSERT_TRUE(table.OpenMemory(bytes.data(), bytes.size()).ok());
  InPieces pieces(4, 2);
  const SurveyRows rows(table, 0, u"C1", 1, u"S1");
  RowIndex index;
  rows.FillParentIndex(3, 2, &index, nullptr);
  const RowIndex::Rows found = index.Find("N1");
  EXPECT_EQ(std::vector<int>(found.begin, found.end), (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(index.Find("L0").end - index.Find("L0").begin, 1);
}

// The rows' lines in the order SortRows leaves them.
std::string SortedLines(const std::string& bytes) {
  CCsvTable table;
  if (!table.OpenMemory(bytes.data(), bytes.size()).ok()) return "unreadable";
  table.SortRows(table.FindColumn("NODE_ID"));
  std::string lines;
  for (int row = 0; row < table.GetRowCount(); ++row) lines += std::to_string(table.GetRowLine(row)) + " ";
  return lines;
}

TEST(SurveyRows, RowsSortedInPiecesAsInOnePass) {
  std::vector<std::string> cases;
  for (const IndexCase& c : kIndexCases) cases.push_back(c.rows);
  // Sorted but for one pair of neighbours, wherever it lies (at a piece's
  // boundary among them); equal ids keep their order.
  const std::vector<std::string> ids = {"N1", "N2", "N2", "N3", "N10", "N10", "N11", "N100"};
  for (size_t swapped = 0; swapped + 1 < ids.size(); ++swapped) {
    std::vector<std::string> order = ids;
    std::swap(order[swapped], order[swapped + 1]);
    std::string rows;
    for (const std::string& id : order) rows += "C1;S1;" + id + ";L0;\r\n";
    cases.push_back(rows);
  }
  // Enough rows that pieces of one row sort in several parts, merged after.
  std::string many;
  for (int i = 0; i < 60; ++i) many += "C1;S1;N" + std::to_string((i * 37) % 23) + ";L0;\r\n";
  cases.push_back(many);
  for (const std::string& rows : cases) {
    const std::string bytes = kHeader + rows;
    std::string one_pass;
    {
      InPieces one(1, 0);
      one_pass = SortedLines(bytes);
    }
    for (size_t piece_rows : kPieceRows) {
      InPieces pieces(4, piece_rows);
      EXPECT_EQ(SortedLines(bytes), one_pass) << rows << "pieces of " << piece_rows;
    }
  }
}

// What opening the survey file shows and builds.
std::string OpenAndDump(const std::filesystem::path& file) {
  MessageRecorder messages;
  CUmfrage survey;
  bool logic = false;
  std::ostringstream out;
  out << "open " << survey.Open(TextFromPath(file), &logic) << " " << logic << "\n";
  out << Utf16ToUtf8(survey.GetOpenStatus().ToText()) << "\n";
  for (const std::string& line : messages.lines()) out << line << "\n";
  out << DumpSurvey(survey);
  return out.str();
}

TEST(SurveyRows, EverySurveyFixtureOpensInPiecesAsInOnePass) {
  std::vector<std::filesystem::path> files = {PX_SOURCE_DIR "/resources/demo/Baeckerei.csv"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PX_TEST_DATA_DIR)) {
    if (entry.is_regular_file() && entry.path().extension() == ".csv") files.push_back(entry.path());
  }
  for (const std::filesystem::path& file : files) {
    std::string one_pass;
    {
      InPieces one(1, 0);
      one_pass = OpenAndDump(file);
    }
    for (size_t rows : {size_t{1}, size_t{3}}) {
      InPieces pieces(4, rows);
      EXPECT_EQ(OpenAndDump(file), one_pass) << file << ", pieces of " << rows;
    }
  }
}

}  // namespace
}  // namespace px
