#include "results/dataset_build.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/text.h"
#include "results/dataset_csv.h"
#include "results/dataset_readstat.h"
#include "results/dataset_sqlite.h"
#include "testing/stat_file.h"
#include "testing/temp_folder.h"
#include "testing/upload_text.h"

namespace px {
namespace {

using testing::UploadParticipation;
using testing::UploadText;

DatasetColumn Answer(const char16_t* name, ColumnType type, std::vector<ValueLabel> labels = {}) {
  DatasetColumn c;
  c.name = name;
  c.question = u"Question of ";
  c.question += name;
  c.type = type;
  c.value_labels = std::move(labels);
  c.answer = true;
  return c;
}

// One question with two options (codes 1 and 2), a checkbox with a text
// field, a number and a photo; a second question with one checkbox.
DatasetSchema Schema() {
  DatasetSchema s;
  int often = s.AddColumn(Answer(u"often", ColumnType::kInteger, {{1, u"daily"}, {2, u"weekly"}}), 0);
  s.AddSource(u"N11", {often, AnswerSource::kCode, 1});
  s.AddSource(u"N12", {often, AnswerSource::kCode, 2});
  s.AddSource(u"N13", {s.AddColumn(Answer(u"bread", ColumnType::kInteger), 0), AnswerSource::kFlag, 0});
  s.AddSource(u"N14", {s.AddColumn(Answer(u"other", ColumnType::kText), 0), AnswerSource::kValue, 0});
  s.AddSource(u"N15", {s.AddColumn(Answer(u"age", ColumnType::kInteger), 0), AnswerSource::kValue, 0});
  s.AddSource(u"N16", {s.AddColumn(Answer(u"photo", ColumnType::kText), 0), AnswerSource::kFileName, 0});
  s.AddSource(u"N17", {s.AddColumn(Answer(u"lat", ColumnType::kNumber), 0), AnswerSource::kValue, 0});
  s.AddSource(u"N21", {s.AddColumn(Answer(u"cake", ColumnType::kInteger), 1), AnswerSource::kFlag, 0});
  return s;
}

std::string Cells(const AnswerCells& cells) {
  std::string out;
  const DatasetSchema schema = Schema();
  for (size_t i = 0; i < cells.cells.size(); ++i) out += (i ? "|" : "") + CsvCell(schema.columns[i], cells.cells[i]);
  return out;
}

TEST(FillAnswers, PutsEachRecordIntoItsVariable) {
  struct Case {
    std::vector<std::pair<std::u16string, std::u16string>> records;
    std::string cells;  // often|bread|other|age|photo|lat|cake
  };
  const Case cases[] = {
      {{}, "||||||"},
      {{{u"N12", u"1"}}, "2|0|||||"},  // the question has an answer: the unticked box is 0, the other question's missing
      {{{u"N13", u"1"}, {u"N14", u"rye &amp; spelt&#10;&#55357;&#56832;"}},
       "|1|\"rye & spelt\n\xF0\x9F\x98\x80\"||||"},
      {{{u"N14", u"a<br>b"}}, "|0|\"a\nb\"||||"},
      {{{u"N15", u"42"}, {u"N21", u"1"}}, "|0||42|||1"},
      {{{u"N15", u"4x"}}, "|0|||||"},  // a number that is none: missing
      {{{u"N16", u"file://c:\\Parlomind\\/work/PX_WORK/foto/\\Foto_D_1.jpg"}}, "|0|||Foto_D_1.jpg||"},
      {{{u"N17", u"48.117300"}}, "|0||||48.1173|"},
  };
  const DatasetSchema schema = Schema();
  for (const Case& c : cases) {
    AnswerCells cells;
    FillAnswers(schema, c.records, &cells);
    EXPECT_EQ(Cells(cells), c.cells);
    EXPECT_EQ(cells.unknown, 0);
  }
}

TEST(FillAnswers, CountsRecordsOfNodesTheSurveyDoesNotHave) {
  AnswerCells cells;
  FillAnswers(Schema(), {{u"N99", u"1"}, {u"N11", u"1"}, {u"N98", u"x"}}, &cells);
  EXPECT_EQ(cells.unknown, 2);
  EXPECT_EQ(cells.first_unknown, u"N99");
  EXPECT_EQ(Cells(cells), "1|0|||||");
}

TEST(ColumnLabel, ShortensTheQuestionBeforeTheDetail) {
  DatasetColumn c;
  c.question = u"How often do you buy bread at this bakery?";
  c.detail = u"Other:";
  EXPECT_EQ(ColumnLabel(c, 100), u"How often do you buy bread at this bakery?: Other:");
  EXPECT_EQ(ColumnLabel(c, 20), u"How often...: Other:");
  c.detail = u"a detail far longer than the room";
  EXPECT_EQ(ColumnLabel(c, 12), u"a detail ...");
  c.detail.clear();
  c.question = u"a\U0001F600bcd";
  EXPECT_EQ(ColumnLabel(c, 5), u"a...");  // never half a character
}

class DatasetFiles : public ::testing::Test {
 protected:
  std::filesystem::path Upload(const std::string& name, const std::vector<UploadParticipation>& p) {
    return folder_.Write(name, UploadText(p));
  }
  testing::TempFolder folder_;
};

TEST_F(DatasetFiles, AFolderStandsForTheTxtFilesBelowIt) {
  folder_.Write("in/b.txt", "");
  folder_.Write("in/a/c.TXT", "");
  folder_.Write("in/photo.jpg", "");
  folder_.Write("other.txt", "");
  std::vector<std::filesystem::path> files;
  ASSERT_TRUE(ListUploadFiles({folder_.path() / "in", folder_.path() / "other.txt"}, &files).ok());
  EXPECT_EQ(files, (std::vector<std::filesystem::path>{folder_.path() / "in/a/c.TXT", folder_.path() / "in/b.txt",
                                                      folder_.path() / "other.txt"}));
  EXPECT_FALSE(ListUploadFiles({folder_.path() / "missing"}, &files).ok());
}

TEST_F(DatasetFiles, LongAndWideTextsKeepEveryCharacterInStataAndSpss) {
  const std::string long_text(3000, 'x');  // longer than Stata's str2045: a strL
  auto file = Upload("u.txt", {{"C1", "S1", "D_1", "1000", "5", {{"N14", "&#55357;&#56832; " + long_text}}},
                               {"C1", "S1", "D_2", "2000", "5", {{"N11", "1"}}}});
  for (StatFormat format : {StatFormat::kStata, StatFormat::kSpss}) {
    const std::string out = (folder_.path() / (format == StatFormat::kStata ? "d.dta" : "d.sav")).string();
    DatasetReadStatWriter writer(format, out);
    DatasetSummary summary;
    ASSERT_TRUE(BuildDataset(Schema(), {file}, writer, {}, &summary).ok());
    EXPECT_EQ(writer.cut_texts(), 0);
    testing::StatFile read = testing::ReadStatFile(out, format == StatFormat::kStata);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.Cell("member_id", "D_1", "other"), "\xF0\x9F\x98\x80 " + long_text);
    EXPECT_EQ(read.Cell("member_id", "D_2", "other"), "");
    EXPECT_EQ(read.Cell("member_id", "D_2", "often"), "1");
    EXPECT_EQ(read.Label("often", 2), "weekly");
    EXPECT_EQ(read.variables[read.Column("often")].label, "Question of often");
  }
}

TEST_F(DatasetFiles, TheSameFileTwiceAndADifferentInterviewUnderOneMemberId) {
  auto a = Upload("a.txt", {{"C1", "S1", "D_1", "1000", "5", {{"N11", "1"}}},
                            {"C1", "S1", "D_2", "2000", "5", {{"N12", "1"}}}});
  auto b = Upload("b.txt", {{"C1", "S1", "D_1", "9000", "5", {{"N12", "1"}}}});  // a new file, counter from 1
  std::ostringstream csv;
  DatasetCsvWriter writer(csv, false);
  std::vector<std::u16string> conflicts;
  DatasetEvents events;
  events.conflict = [&](const std::u16string& text) { conflicts.push_back(text); };
  DatasetSummary summary;
  ASSERT_TRUE(BuildDataset(Schema(), {a, a, b}, writer, events, &summary).ok());
  EXPECT_EQ(summary.files, 3);
  EXPECT_EQ(summary.interviews_read, 5);
  EXPECT_EQ(summary.duplicates, 2);
  EXPECT_EQ(summary.conflicts, 1);
  EXPECT_EQ(summary.rows, 3);
  ASSERT_EQ(conflicts.size(), 1u);
  EXPECT_EQ(Utf16ToUtf8(conflicts[0]),
            "conflict: member D_1 (company C1, survey S1): the interview started 1970-01-01T00:00:09Z in " +
                b.string() + " (variant 2) differs from the one started 1970-01-01T00:00:01Z in " + a.string() +
                " (variant 1); all are kept");
  const std::string a_name = a.string(), b_name = b.string();
  EXPECT_EQ(csv.str(),
            "company_id,survey_id,member_id,variant,device_id,start_time,duration,source_file,often,bread,other,age,"
            "photo,lat,cake\n"
            "C1,S1,D_2,1,D,1970-01-01T00:00:02Z,0.005," + a_name + ",2,0,,,,,\n"
            "C1,S1,D_1,1,D,1970-01-01T00:00:01Z,0.005," + a_name + ",1,0,,,,,\n"
            "C1,S1,D_1,2,D,1970-01-01T00:00:09Z,0.005," + b_name + ",2,0,,,,,\n");
}

TEST_F(DatasetFiles, InterviewsOfOtherSurveysOnTheSameDeviceAreLeftOut) {
  auto a = Upload("a.txt", {{"C1", "S1", "D_1", "1000", "5", {{"N11", "1"}}},
                            {"C1", "S2", "D_2", "2000", "5", {{"N11", "1"}, {"N99", "x"}}},
                            {"C2", "S1", "D_3", "3000", "5", {{"N11", "1"}}},
                            {"C1", "S1", "D_4", "4000", "5", {{"N12", "1"}}}});
  DatasetSchema schema = Schema();
  schema.company_id = u"C1";
  schema.survey_id = u"S1";
  std::ostringstream csv;
  DatasetCsvWriter writer(csv, false);
  DatasetSummary summary;
  ASSERT_TRUE(BuildDataset(schema, {a}, writer, {}, &summary).ok());
  EXPECT_EQ(summary.rows, 2);
  EXPECT_EQ(summary.other_surveys, 2);
  EXPECT_EQ(summary.unknown_values, 0);
  EXPECT_NE(csv.str().find(",D_4,"), std::string::npos);
  EXPECT_EQ(csv.str().find(",D_2,"), std::string::npos);
}

TEST_F(DatasetFiles, SqliteTablesHoldInterviewsAnswersVariablesAndLabels) {
  auto a = Upload("a.txt", {{"C1", "S1", "D_1", "1000", "5", {{"N11", "1"}, {"N14", "x &amp; y &#55357;&#56832;"}}}});
  const std::string out = (folder_.path() / "d.sqlite").string();
  DatasetSqliteWriter writer(out);
  DatasetSummary summary;
  ASSERT_TRUE(BuildDataset(Schema(), {a}, writer, {}, &summary).ok());
  SqliteDb db;
  ASSERT_TRUE(db.Open(out).ok());
  Status status;
  SqliteStatement q = db.Prepare(
      "SELECT i.member_id, i.start_time, a.variable, a.value, coalesce(l.label, '-'), v.label "
      "FROM answers a JOIN interviews i ON i.id = a.interview JOIN variables v ON v.name = a.variable "
      "LEFT JOIN value_labels l ON l.variable = a.variable AND l.value = a.value ORDER BY v.position",
      &status);
  ASSERT_TRUE(status.ok()) << Utf16ToUtf8(status.ToText());
  std::string rows;
  while (q.Step()) {
    for (int i = 0; i < 6; ++i) rows += Utf16ToUtf8(q.ColumnText(i)) + (i < 5 ? "|" : "\n");
  }
  EXPECT_EQ(rows,
            "D_1|1970-01-01T00:00:01Z|often|1|daily|Question of often\n"
            "D_1|1970-01-01T00:00:01Z|bread|0|-|Question of bread\n"
            "D_1|1970-01-01T00:00:01Z|other|x & y \xF0\x9F\x98\x80|-|Question of other\n");
}

}  // namespace
}  // namespace px
