// pxsurvey dataset over upload files that scenario runs of a fixture survey
// wrote on three devices: one device's file collected between two
// interviews (its counter restarts, so two different interviews share a
// member id), every backup copy given too, one file given twice.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_pxsurvey.h"
#include "testing/stat_file.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::RunPxsurvey;

namespace fs = std::filesystem;

// Plays two interviews on each of three simulated devices once for the whole suite, then hands the
// resulting upload files to pxsurvey dataset and reads back what it wrote. SetUpTestSuite has to
// run first, because Root, Inputs and Dataset build their paths from the static folder, survey
// copy and collected file it fills in. CSV output goes through ReadText, ParseCsv and RowsOf; the
// Stata and SPSS files go through ReadStatFile and the SQLite file through a query. The tests
// share the device files without changing them and write their output under different names.
std::string ReadText(const fs::path& path) {
  std::ostringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

// CSV lines into fields (quotes as the dataset writes them).
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  // Starts with one empty line so that lines.back() is valid from the first character on.
  std::vector<std::vector<std::string>> lines(1);
  std::string field;
  bool quoted = false, started = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, and the extra step skips its second half:
      // "a""b" gives a"b. This test must come before the one for a closing quote, which would
      // otherwise end the field too early.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      // The quote itself is not stored, so commas and line breaks up to the closing quote become
      // part of the field.
      quoted = true;
    } else if (c == ',') {
      lines.back().push_back(field);
      field.clear();
    } else if (c == '\n') {
      // The line break ends the last field before it opens the next line, so a blank line becomes
      // a line with one empty field, not a line without fields.
      lines.back().push_back(field);
      field.clear();
      lines.emplace_back();
    } else {
      field += c;
    }
    started = true;
  }
  // The break after the last record has opened one more line without fields: "a,b\n" gives {a, b}
  // and {}, and the second is dropped here. Empty text keeps its single empty line.
  if (started && lines.back().empty()) lines.pop_back();
  return lines;
}

// A CSV dataset as rows keyed "member_id/variant", each a map name -> text.
std::map<std::string, std::map<std::string, std::string>> RowsOf(const std::string& csv) {
  auto lines = ParseCsv(csv);
  std::map<std::string, std::map<std::string, std::string>> rows;
  // Guards the access to lines[0] just below.
  if (lines.empty()) return rows;
  const auto& header = lines[0];
  for (size_t l = 1; l < lines.size(); ++l) {
    std::map<std::string, std::string> row;
    // Stops at the shorter of header and line, so a line with too few fields lacks the columns at
    // its end.
    for (size_t i = 0; i < header.size() && i < lines[l].size(); ++i) row[header[i]] = lines[l][i];
    // A later line with the same key replaces the earlier one, so the size of the map counts
    // different interviews and not lines.
    rows[row["member_id"] + "/" + row["variant"]] = row;
  }
  return rows;
}

// UTF-8 bytes of a text with two-byte letters and a four-byte emoji. The literal is split before
// the e because a hex escape takes in every hex digit that follows, and e is one.
const char kGreeting[] = "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80 from <here>";

// Fixture whose device runs are made once and shared by its tests. The state is static because
// SetUpTestSuite runs before any test object exists.
class DatasetCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Comes before everything else here, since the survey copy, the collected file and the work
    // roots all lie in this folder.
    folder_ = new testing::TempFolder();
    const std::string data = std::string(PX_TEST_DATA_DIR) + "/dataset/";
    survey_ = (folder_->path() / "field.csv").string();
    fs::copy_file(data + "field.csv", survey_);
    const std::string first = ReadText(data + "first.txt");
    const std::string second = ReadText(data + "second.txt");
    // Placed between the two scenarios, this line opens the survey again, so that one run holds
    // two interviews.
    const std::string open = "open " + survey_ + "\n";
    collected_ = (folder_->path() / "collected_dev3.txt").string();
    struct Device {
      const char* id;
      const char* clock;
      std::string scenario;
    };
    // DEV2 plays the scenarios in reverse order, so its second interview has the answers of
    // first.txt. DEV3 collects after its first interview, which puts that one in the collected
    // file and leaves the second in its work root.
    const Device devices[] = {
        {"DEV1", "2026-12-16T10:00:00Z", first + open + second},
        {"DEV2", "2026-12-16T11:00:00Z", second + open + first},
        {"DEV3", "2026-12-16T12:00:00Z", first + "collect " + collected_ + "\n" + open + second},
    };
    for (const Device& d : devices) {
      // A work root for each device keeps their upload files and member counters apart.
      const std::string root = Root(d.id);
      auto run = RunPxsurvey({"run", survey_, "--scenario", folder_->Write(std::string(d.id) + ".txt", d.scenario).string(),
                              "--workroot", root, "--device-id", d.id, "--clock", d.clock},
                             {{"PXVIEW_SCREEN", "240x320@96"}});
      // A failed assertion returns from this function, so the devices after it are not run.
      ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    }
  }
  static void TearDownTestSuite() {
    // Pairs with the new in SetUpTestSuite, which makes a fresh folder if the suite is repeated in
    // the same process.
    delete folder_;
    folder_ = nullptr;
  }

  static std::string Root(const std::string& device) { return (folder_->path() / ("root_" + device)).string(); }

  // Every file the devices left: the first root as a folder and its upload
  // file once more, the collected file, the other roots' upload files and backups.
  static std::vector<std::string> Inputs() {
    // Order matters: the collected file stands before DEV3's root, so its DEV3_1 is met first and
    // becomes variant 1. The damaged file test also counts on the collected file being at index 4.
    return {Root("DEV1"),
            Root("DEV1") + "/dont_delete/upload.txt",
            Root("DEV2") + "/dont_delete/upload.txt",
            Root("DEV2") + "/PX_WORK/upload.txt",
            collected_,
            Root("DEV3")};
  }

  // Builds the command line as survey, inputs, --out and then the extra options. The default
  // inputs are evaluated at each call, by which time SetUpTestSuite has set the folder they need.
  static testing::PxsurveyRun Dataset(const std::string& out, std::vector<std::string> extra = {},
                                      std::vector<std::string> inputs = Inputs()) {
    std::vector<std::string> args{"dataset", survey_};
    args.insert(args.end(), inputs.begin(), inputs.end());
    args.push_back("--out");
    args.push_back(out);
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPxsurvey(args);
  }

  static testing::TempFolder* folder_;
  static std::string survey_;
  static std::string collected_;
};

// A pointer, so that the folder is made when the suite starts and not during static
// initialization.
testing::TempFolder* DatasetCommand::folder_ = nullptr;
std::string DatasetCommand::survey_;
std::string DatasetCommand::collected_;

// Merges all the inputs and checks the rows, the report on standard output and the answers of both
// variants of DEV3_1.
TEST_F(DatasetCommand, EachInterviewOnceAndTheConflictingPairTwice) {
  const std::string out = (folder_->path() / "all.csv").string();
  auto run = Dataset(out);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  auto rows = RowsOf(ReadText(out));
  std::vector<std::string> keys;
  // The map hands out its keys sorted, so the expected list does not depend on the order of lines
  // in the file.
  for (const auto& [key, row] : rows) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"DEV1_1/1", "DEV1_2/1", "DEV2_1/1", "DEV2_2/1", "DEV3_1/1", "DEV3_1/2"}));
  // Counts lines and not rows, because RowsOf would hide an interview written twice under one key.
  EXPECT_EQ(ParseCsv(ReadText(out)).size(), 7u);  // the header and six interviews, none twice

  // The conflict names both files; the first one seen is variant 1.
  EXPECT_NE(run.out.find("conflict: member DEV3_1 (company C1, survey S1): the interview started "
                         "2026-12-16T12:00:"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("in " + collected_ + " (variant 1)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(Root("DEV3") + "/PX_WORK/upload.txt (variant 2)"), std::string::npos) << run.out;
  // Both DEV1 and DEV2 have two files of two interviews, and DEV1's upload file is given once
  // more: 5 files, 10 interviews. The collected file adds 1 and DEV3's two files 1 each, which
  // makes 8 files and 13 interviews. Six different ones remain, so 7 are duplicates.
  EXPECT_NE(run.out.find("files 8 (0 damaged, left out)\ninterviews read 13\nduplicates left out 7\n"
                         "conflicts kept 1\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(rows["DEV3_1/1"]["source_file"], collected_);

  // The first scenario's answers, then the second's.
  const std::map<std::string, std::string> first = {
      {"device_id", "DEV3"}, {"start_time", "2026-12-16T12:00:00Z"}, {"often", "20"}, {"N202", "1"},
      {"N203", "0"}, {"N204", "1"}, {"N205", "rye & spelt"}, {"age", "42"}, {"N402", kGreeting},
      {"likes_1", "1"}, {"likes_2", "2"}};
  for (const auto& [name, value] : first) EXPECT_EQ(rows["DEV3_1/1"][name], value) << name;
  // Empty text stands for a question that was not asked, unlike the 0 of N203 above, which is a
  // stored value.
  const std::map<std::string, std::string> second = {{"often", "10"}, {"N202", ""}, {"N205", ""}, {"age", "30"},
                                                     {"N402", ""},    {"likes_1", "2"}, {"likes_2", "1"}};
  for (const auto& [name, value] : second) EXPECT_EQ(rows["DEV3_1/2"][name], value) << name;
  // DEV2 played first.txt as its second interview, so the greeting is found under DEV2_2.
  EXPECT_EQ(rows["DEV2_2/1"]["N402"], kGreeting);
}

// Checks single lines of the long form, where the two variants of DEV3_1 are told apart by the
// fourth field.
TEST_F(DatasetCommand, LongFormHasALinePerAnswerWithItsValueLabel) {
  const std::string out = (folder_->path() / "long.csv").string();
  auto run = Dataset(out, {"--long"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string text = ReadText(out);
  // Searching backwards from position 0 can match at the very start only, so this tests that the
  // text begins with the header.
  EXPECT_EQ(text.rfind("company_id,survey_id,member_id,variant,variable,value,value_label\n", 0), 0u) << text;
  EXPECT_NE(text.find("C1,S1,DEV3_1,1,often,20,Weekly & more\n"), std::string::npos) << text;
  EXPECT_NE(text.find("C1,S1,DEV3_1,2,likes_1,2,no\n"), std::string::npos) << text;
  // A free text has no value label, so its line ends with a comma and an empty last field.
  EXPECT_NE(text.find("C1,S1,DEV1_1,1,N402," + std::string(kGreeting) + ",\n"), std::string::npos) << text;
}

// Writes the same dataset in both formats and reads each back. No --format is given, so the format
// follows from the extension of the output file.
TEST_F(DatasetCommand, StataAndSpssFilesReadBackWithNamesLabelsAndValues) {
  for (const std::string format : {"dta", "sav"}) {
    SCOPED_TRACE(format);
    const std::string out = (folder_->path() / ("all." + format)).string();
    auto run = Dataset(out);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    testing::StatFile file = testing::ReadStatFile(out, format == "dta");
    // Has to hold before the variables and rows are looked at, hence an assertion that stops the
    // test.
    ASSERT_EQ(file.error, "");
    std::vector<std::string> names;
    for (const auto& v : file.variables) names.push_back(v.name);
    EXPECT_EQ(names, (std::vector<std::string>{"company_id", "survey_id", "member_id", "variant", "device_id",
                                               "start_time", "duration", "source_file", "often", "N202", "N203",
                                               "N204", "N205", "age", "N402", "likes_1", "likes_2"}));
    EXPECT_EQ(file.rows.size(), 6u);
    EXPECT_EQ(file.variables[file.Column("often")].label, "How often do you buy?");
    // The label of an item within a question is the question's text and the item's own, joined by
    // a colon.
    EXPECT_EQ(file.variables[file.Column("N204")].label, "What do you buy?: Other:");
    EXPECT_EQ(file.variables[file.Column("likes_2")].label, "Do you like these?: Tea");
    EXPECT_EQ(file.Label("often", 10), "Daily");
    EXPECT_EQ(file.Label("often", 20), "Weekly & more");
    // No interview here answered 99, so the labels must come from the survey and not from the
    // values that occur.
    EXPECT_EQ(file.Label("often", 99), "Never");
    EXPECT_EQ(file.Label("likes_1", 1), "yes");
    EXPECT_EQ(file.Label("likes_1", 2), "no");
    // Cell finds its row by member id, so these checks use DEV1's interviews, whose ids are
    // unique, and not DEV3_1.
    EXPECT_EQ(file.Cell("member_id", "DEV1_1", "often"), "20");
    EXPECT_EQ(file.Cell("member_id", "DEV1_1", "N402"), kGreeting);
    EXPECT_EQ(file.Cell("member_id", "DEV1_1", "N205"), "rye & spelt");
    EXPECT_EQ(file.Cell("member_id", "DEV1_2", "age"), "30");
    EXPECT_EQ(file.Cell("member_id", "DEV1_2", "N202"), "");  // never asked: missing
    // Start times in each program's own clock: Stata counts milliseconds
    // from 1960, SPSS seconds from 14 October 1582.
    EXPECT_EQ(file.Cell("member_id", "DEV1_1", "start_time"),
              format == "dta" ? "2113034400000" : "14016794400");
    // The format makes each program show the number as a date and time. The start is 1797415200 s
    // after 1970; 315619200 s more reach back to 1960, giving 2113034400 s or 2113034400000 ms,
    // and 12219379200 s more reach back to 1582, giving 14016794400 s.
    EXPECT_EQ(file.variables[file.Column("start_time")].format, format == "dta" ? "%tc" : "DATETIME20");
  }
}

// Reads the answers back through SQL, to show that the tables join by interview id and by variable
// with value.
TEST_F(DatasetCommand, SqliteFileJoinsAnswersWithValueLabels) {
  const std::string out = (folder_->path() / "all.sqlite").string();
  auto run = Dataset(out, {}, Inputs());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  sqlite3* db = nullptr;
  // Opened read-only, so a file that was not written fails here and is not created empty.
  ASSERT_EQ(sqlite3_open_v2(out.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  // Labels are joined on variable and value together, since the same value has different labels in
  // different questions: 1 is yes in likes_1. The ORDER BY fixes the order the expected text
  // relies on.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT i.member_id, i.variant, l.label FROM answers a "
                               "JOIN interviews i ON i.id = a.interview "
                               "JOIN value_labels l ON l.variable = a.variable AND l.value = a.value "
                               "WHERE a.variable = 'often' ORDER BY i.member_id, i.variant",
                               -1, &query, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  std::string result;
  while (sqlite3_step(query) == SQLITE_ROW) {
    // The text is copied into the result at once, because SQLite's pointer is valid only until the
    // next step or finalize.
    result += std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) + "/" +
              std::to_string(sqlite3_column_int(query, 1)) + " " +
              reinterpret_cast<const char*>(sqlite3_column_text(query, 2)) + "\n";
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(query);
  sqlite3_close(db);
  EXPECT_EQ(result,
            "DEV1_1/1 Weekly & more\nDEV1_2/1 Daily\nDEV2_1/1 Daily\nDEV2_2/1 Weekly & more\n"
            "DEV3_1/1 Weekly & more\nDEV3_1/2 Daily\n");
}

TEST_F(DatasetCommand, ADamagedFileIsNamedWithItsLineAndTheOthersStillMerge) {
  // The collected file cut in the middle of a record, as a copy that broke off.
  const std::string whole = ReadText(collected_);
  // Lies outside the device roots, so tests that pass a root as a folder do not pick it up.
  const fs::path cut = folder_->Write("broken/cut.txt", whole.substr(0, whole.size() / 2));
  const std::string out = (folder_->path() / "partial.csv").string();
  std::vector<std::string> inputs = Inputs();
  // Index 4 is the collected file, so the cut copy is read just before the whole one.
  inputs.insert(inputs.begin() + 4, cut.string());
  auto run = Dataset(out, {}, inputs);
  // Exit code 1 means the dataset was written but an input was left out; 2, as in the test below,
  // means nothing was written.
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.err.find("pxsurvey dataset: " + cut.string() + ", line "), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("files 9 (1 damaged, left out)"), std::string::npos) << run.out;
  // The whole collected file is still among the inputs, so none of the six interviews is lost.
  EXPECT_EQ(RowsOf(ReadText(out)).size(), 6u);
}

TEST_F(DatasetCommand, BadUsageAndMissingInputsAreRefused) {
  const std::string out = (folder_->path() / "refused.csv").string();
  // In order: no input file, an unknown format, the long form asked for in a Stata file, and an
  // input that does not exist.
  const std::vector<std::vector<std::string>> cases = {
      {"dataset", survey_},
      {"dataset", survey_, collected_, "--format", "xlsx"},
      {"dataset", survey_, collected_, "--format", "dta", "--long"},
      {"dataset", survey_, (folder_->path() / "no_such_file.txt").string(), "--out", out},
  };
  for (const auto& args : cases) {
    auto run = RunPxsurvey(args);
    EXPECT_EQ(run.exit_code, 2) << args.back() << "\n" << run.err;
    // Matters for the last case, the one that names this output: the missing input must be noticed
    // before the file is created.
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
}  // namespace px
