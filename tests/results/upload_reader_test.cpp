#include <gtest/gtest.h>

#include <sstream>

#include "results/upload_fixture.h"
#include "platform/json_text.h"
#include "platform/text.h"
#include "results/upload_reader.h"

namespace px {
namespace {

bool Read(const std::string& bytes, UploadTables* tables, std::string* error) {
  std::istringstream in(bytes);
  Status status = ReadUploadTables(in, tables);
  *error = Utf16ToUtf8(status.ToText());
  return status.ok();
}

TEST(UploadReader, PrintsBothTablesOneRowPerRecord) {
  UploadTables tables;
  std::string error;
  ASSERT_TRUE(Read(Fixture("two_appends_00A1B2.txt"), &tables, &error)) << error;
  EXPECT_EQ(UploadTablesToCsv(tables),
            "SURVEY_VALUE_TABLE\n"
            "SURVEY_ID,COMPANY_ID,NODE_ID,NOTES_ID,WERT\n"
            "S1,C1,101,00A1B2_2,1\n"
            "S1,C1,101,00A1B2_1,1\n"
            "S1,C1,102,00A1B2_1,other brand\n"
            "\n"
            "teilnahmezeit\n"
            "company_id,survey_id,member_id,aufrufzeit,dauer\n"
            "C1,S1,00A1B2_2,1282654800000,60000\n"
            "C1,S1,00A1B2_1,1282651200000,95500\n");
  std::string json = UploadTablesToJson(tables);
  EXPECT_NE(json.find("\"SURVEY_VALUE_TABLE\": [\n  {\"SURVEY_ID\": \"S1\", \"COMPANY_ID\": \"C1\", "
                      "\"NODE_ID\": \"101\", \"NOTES_ID\": \"00A1B2_2\", \"WERT\": \"1\"},"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"teilnahmezeit\": [\n  {\"company_id\": \"C1\""), std::string::npos) << json;
}

TEST(UploadReader, FreshFileHasEmptyTables) {
  UploadTables tables;
  std::string error;
  ASSERT_TRUE(Read(Fixture("fresh_00A1B2.txt"), &tables, &error)) << error;
  EXPECT_TRUE(tables.values.rows.empty());
  EXPECT_EQ(tables.times.columns.size(), 5u);
  EXPECT_EQ(UploadTablesToJson(tables), "{\"SURVEY_VALUE_TABLE\": [],\n\"teilnahmezeit\": []}\n");
}

TEST(UploadReader, QuotesCsvFieldsThatNeedIt) {
  UploadTables tables;
  tables.values = {u"V", {u"a"}, {{u"x,\"y\""}}};
  tables.times = {u"T", {u"b"}, {{u"M\u00fcller"}}};
  EXPECT_EQ(UploadTablesToCsv(tables), "V\na\n\"x,\"\"y\"\"\"\n\nT\nb\nM\xC3\xBCller\n");
}

// A typed answer a spreadsheet would run as a formula is text in the CSV
// (a leading apostrophe); numbers stay numbers, and JSON keeps every text raw.
TEST(UploadReader, CsvNeutralisesFieldsASpreadsheetWouldRunAsFormulas) {
  struct Case {
    std::u16string field;
    std::string csv;
  };
  const Case cases[] = {
      {u"=HYPERLINK(\"http://evil.example/\", \"Details\")",
       "\"'=HYPERLINK(\"\"http://evil.example/\"\", \"\"Details\"\")\""},
      {u"=1+2", "'=1+2"},
      {u"+49 170 1234567", "'+49 170 1234567"},
      {u"-1+2", "'-1+2"},
      {u"@SUM(A1)", "'@SUM(A1)"},
      {u"\tx", "'\tx"},
      {u"\rx", "\"'\rx\""},
      {u"-", "'-"},
      {u"-5", "-5"},  // numeric answers and positions stay numbers
      {u"+3", "+3"},
      {u"-268435457", "-268435457"},
      {u"-11.516667", "-11.516667"},
      {u"-1.", "'-1."},
      {u"a=b", "a=b"},
      {u"1-2", "1-2"},
      {u"'quoted'", "'quoted'"},
  };
  for (const Case& c : cases) {
    UploadTables tables;
    tables.values = {u"V", {u"WERT"}, {{c.field}}};
    tables.times = {u"T", {u"dauer"}, {}};
    EXPECT_EQ(UploadTablesToCsv(tables), "V\nWERT\n" + c.csv + "\n\nT\ndauer\n") << Utf16ToUtf8(c.field);
    const std::string json = UploadTablesToJson(tables);
    EXPECT_NE(json.find("\"WERT\": " + JsonString(c.field) + "}"), std::string::npos) << json;
  }
}

TEST(UploadReader, DamagedFileNamesTheLineByteAndWhatWasExpected) {
  const std::string good = Fixture("two_appends_00A1B2.txt");
  struct Case {
    std::string from, to, error;
  };
  const Case cases[] = {
      {"WERT\r\n10\r\n3\r\n", "WERT\r\n10\r\nx\r\n",
       "line 18 (byte 180): expected the record count of SURVEY_VALUE_TABLE, found \"x\""},
      {"WERT\r\n10\r\n3\r\n", "WERT\r\n10\r\n4\r\n",
       "line 39 (byte 316): expected the section \"teilnahmezeit\", found \"10\""},
      {"\r\nteilnahmezeit\r\n5\r\ncompany", "\r\nteilnahmezeit\n5\r\ncompany",
       "line 34 (byte 271): expected the line to end with CR LF"},
      {"95500\r\n", "95500\r\nextra\r\n", "line 57 (byte 445): expected the end of the file after the last time record"},
      {"95500\r\n", "95500", "line 56 (byte 438): expected the line to end with CR LF (record 2 of 2 in teilnahmezeit)"},
      {"C1\r\nS1\r\n00A1B2_1\r\n1282651200000\r\n95500\r\n", "C1\r\n",
       "line 53 (byte 409): expected another line, found the end of the file (record 2 of 2 in teilnahmezeit)"},
      {"2\r\nteilnahmezeit", "two\r\nteilnahmezeit",
       "line 1 (byte 0): expected the number of selection pairs, found \"two\""},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    bytes.replace(bytes.find(c.from), c.from.size(), c.to);
    UploadTables tables;
    std::string error;
    EXPECT_FALSE(Read(bytes, &tables, &error)) << c.to;
    EXPECT_EQ(error, c.error);
  }
}

// A record count is checked against the bytes after it before any record is
// read: a 62-byte file must not make the reader allocate for 2^31 records.
TEST(UploadReader, RecordCountTheFileCannotHoldIsRefused) {
  struct Case {
    std::string bytes, error;
  };
  const Case cases[] = {
      {"0\r\nSURVEY_VALUE_TABLE\r\n0\r\n2147483647\r\nteilnahmezeit\r\n0\r\n0\r\n",
       "line 4 (byte 26): expected a record count of SURVEY_VALUE_TABLE that the 21 following bytes can hold "
       "(0 columns), found 2147483647"},
      {"0\r\nSURVEY_VALUE_TABLE\r\n1\r\nA\r\n1\r\n4\r\nx\r\ny\r\n",
       "line 6 (byte 32): expected a record count of SURVEY_VALUE_TABLE that the 6 following bytes can hold "
       "(1 columns), found 4"},
  };
  for (const Case& c : cases) {
    UploadTables tables;
    std::string error;
    EXPECT_FALSE(Read(c.bytes, &tables, &error));
    EXPECT_EQ(error, c.error);
  }
  // Exactly as many records as the bytes hold are read.
  UploadTables tables;
  std::string error;
  EXPECT_TRUE(Read("0\r\nSURVEY_VALUE_TABLE\r\n1\r\nA\r\n1\r\n2\r\nx\r\ny\r\n"
                   "teilnahmezeit\r\n0\r\n0\r\n",
                   &tables, &error))
      << error;
  EXPECT_EQ(tables.values.rows.size(), 2u);
}

// The file is read in pieces: a line, its CR LF or a record cut anywhere
// between two pieces reads the same, and so does the damage it holds.
TEST(UploadReader, ReadsTheSameWhereverThePiecesEnd) {
  const std::string good = Fixture("two_appends_00A1B2.txt");
  auto changed = [&good](const std::string& from, const std::string& to) {
    std::string bytes = good;
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
  };
  const std::string inputs[] = {
      good,
      changed("other brand", "other\rbrand, \"quoted\""),
      changed("other brand", std::string(300, 'y')),
      good + "extra\r\n",
      good.substr(0, good.size() - 1),
      good.substr(0, good.size() - 2),
      changed("\r\nteilnahmezeit\r\n5", "\r\nteilnahmezeit\n5"),
      changed("WERT\r\n10\r\n3\r\n", "WERT\r\n10\r\n4\r\n"),
  };
  auto read = [](const std::string& bytes, size_t piece_size) {
    std::istringstream in(bytes);
    std::string csv;
    UploadWriter writer(UploadFormat::kCsv, [&csv](std::string_view text) { csv += text; });
    const Status status = ReadUploadTables(in, &writer, piece_size);
    writer.Finish();
    return csv + "|" + Utf16ToUtf8(status.ToText());
  };
  for (const std::string& bytes : inputs) {
    const std::string whole = read(bytes, bytes.size() + 1);
    for (size_t piece_size : {1, 2, 3, 5, 13, 64}) {
      EXPECT_EQ(read(bytes, piece_size), whole) << piece_size;
    }
  }
}

}  // namespace
}  // namespace px
