// The supervisor's row per interview, checked by hand on small logs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/text.h"
#include "results/dataset_csv.h"
#include "results/dataset_json.h"
#include "results/paradata_json.h"
#include "results/paradata_summary.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

ParadataFile Parse(const std::string& text) {
  std::istringstream in(text);
  ParadataFile file;
  const Status status = ReadParadataFile(in, u"t.jsonl", &file);
  EXPECT_TRUE(status.ok()) << Utf16ToUtf8(status.ToText());
  return file;
}

// Pages 1, 2, 3, back to 2, on to 3 (refused once), a crash on 4, resumed,
// then saved. Page visits: 1: 4 s, 2: 10 s, 3: 2 s, 2: 3 s, 3: 6 s; the visit
// of page 4 broken off by the crash does not count, the one after it is 1 s.
constexpr char kInterview[] =
    "{\"paradata\":1,\"device\":\"D1\",\"company\":\"C\",\"survey\":\"S\",\"member\":\"D1_7\",\"start\":1000000}\n"
    "{\"t\":1000000,\"event\":\"started\"}\n"
    "{\"t\":1000000,\"event\":\"position\",\"page\":1,\"lat\":48.0,\"lon\":11.0,\"satellites\":5,\"fix\":2}\n"
    "{\"t\":1000000,\"event\":\"page_shown\",\"page\":1,\"name\":\"a\"}\n"
    "{\"t\":1004000,\"event\":\"page_left\",\"page\":1,\"name\":\"a\",\"via\":\"next\",\"to\":2}\n"
    "{\"t\":1004000,\"event\":\"page_shown\",\"page\":2,\"name\":\"b\"}\n"
    "{\"t\":1009000,\"event\":\"answer_changed\",\"page\":2,\"item\":\"N1\",\"name\":\"q\",\"revised\":false}\n"
    "{\"t\":1014000,\"event\":\"page_left\",\"page\":2,\"name\":\"b\",\"via\":\"next\",\"to\":3}\n"
    "{\"t\":1014000,\"event\":\"page_shown\",\"page\":3,\"name\":\"c\"}\n"
    "{\"t\":1016000,\"event\":\"page_left\",\"page\":3,\"name\":\"c\",\"via\":\"back\",\"to\":2}\n"
    "{\"t\":1016000,\"event\":\"page_shown\",\"page\":2,\"name\":\"b\"}\n"
    "{\"t\":1018000,\"event\":\"answer_changed\",\"page\":2,\"item\":\"N1\",\"name\":\"q\",\"revised\":true}\n"
    "{\"t\":1019000,\"event\":\"page_left\",\"page\":2,\"name\":\"b\",\"via\":\"next\",\"to\":3}\n"
    "{\"t\":1019000,\"event\":\"page_shown\",\"page\":3,\"name\":\"c\"}\n"
    "{\"t\":1021000,\"event\":\"refused\",\"page\":3,\"name\":\"c\",\"message\":\"Input Required\"}\n"
    "{\"t\":1025000,\"event\":\"page_left\",\"page\":3,\"name\":\"c\",\"via\":\"next\",\"to\":4}\n"
    "{\"t\":1025000,\"event\":\"position\",\"page\":4,\"lat\":48.001,\"lon\":11.0,\"satellites\":5,\"fix\":2}\n"
    "{\"t\":1025000,\"event\":\"page_shown\",\"page\":4,\"name\":\"d\"}\n"
    "{\"t\":1600000,\"event\":\"resumed\"}\n"
    "{\"t\":1600000,\"event\":\"page_shown\",\"page\":4,\"name\":\"d\"}\n"
    "{\"t\":1601000,\"event\":\"page_left\",\"page\":4,\"name\":\"d\",\"via\":\"next\"}\n"
    "{\"t\":1601000,\"event\":\"saved\",\"member\":\"D1_7\"}\n";

TEST(ParadataSummary, FiguresOfAHandCheckedInterview) {
  const ParadataSummary s = SummarizeParadata(Parse(kInterview), u"t.jsonl");
  EXPECT_EQ(s.device, u"D1");
  EXPECT_EQ(s.member, u"D1_7");
  EXPECT_EQ(s.ended, u"saved");
  EXPECT_EQ(s.start, 1000000);
  EXPECT_EQ(s.duration, 601000);
  EXPECT_EQ(s.pages_shown, 7);
  ASSERT_TRUE(s.median_page && s.min_page);
  EXPECT_EQ(*s.median_page, 3500) << "visits 4, 10, 2, 3, 6, 1 s";
  EXPECT_EQ(*s.min_page, 1000);
  EXPECT_EQ(s.backs, 1);
  EXPECT_EQ(s.refusals, 1);
  EXPECT_EQ(s.answer_changes, 1) << "only the answer given again counts";
  EXPECT_EQ(s.resumes, 1);
  ASSERT_TRUE(s.distance);
  EXPECT_NEAR(*s.distance, 111.2, 0.1) << "a thousandth of a degree of latitude";
}

TEST(ParadataSummary, AnEvenCountTakesTheMeanOfTheMiddleTwoAndEmptyLogsHaveNoTimes) {
  const ParadataSummary even = SummarizeParadata(
      Parse("{\"paradata\":1,\"start\":0}\n"
            "{\"t\":0,\"event\":\"page_shown\",\"page\":1}\n{\"t\":1000,\"event\":\"page_left\",\"page\":1}\n"
            "{\"t\":1000,\"event\":\"page_shown\",\"page\":2}\n{\"t\":2001,\"event\":\"page_left\",\"page\":2}\n"
            "{\"t\":2001,\"event\":\"cancelled\"}\n"),
      u"e");
  EXPECT_EQ(*even.median_page, 1000.5);
  EXPECT_EQ(even.ended, u"cancelled");
  const ParadataSummary empty = SummarizeParadata(Parse("{\"paradata\":1,\"start\":0}\n"), u"e");
  EXPECT_FALSE(empty.median_page);
  EXPECT_FALSE(empty.min_page);
  EXPECT_FALSE(empty.distance);
  EXPECT_EQ(empty.ended, u"");
}

TEST(ParadataSummary, RowsInCsvAndJsonWithTheSpeedingFlag) {
  const ParadataSummary s = SummarizeParadata(Parse(kInterview), u"t.jsonl");
  std::ostringstream csv;
  DatasetCsvWriter csv_writer(csv, false);
  ASSERT_TRUE(csv_writer.Begin(ParadataColumns(), -1).ok());
  ASSERT_TRUE(csv_writer.Row(ParadataRow(s, 4.0)).ok());
  ASSERT_TRUE(csv_writer.Row(ParadataRow(s, 3.5)).ok()) << "not below 3.5 s";
  ASSERT_TRUE(csv_writer.Finish().ok());
  EXPECT_EQ(csv.str(),
            "file,device,survey,member_id,ended,start_time,duration,pages_shown,median_page,min_page,backs,refusals,"
            "answer_changes,resumes,distance,speeding\n"
            "t.jsonl,D1,S,D1_7,saved,1970-01-01T00:16:40Z,601,7,3.5,1,1,1,1,1,111.2,1\n"
            "t.jsonl,D1,S,D1_7,saved,1970-01-01T00:16:40Z,601,7,3.5,1,1,1,1,1,111.2,0\n");
  std::ostringstream json;
  DatasetJsonWriter json_writer(json);
  ASSERT_TRUE(json_writer.Begin(ParadataColumns(), -1).ok());
  ASSERT_TRUE(json_writer.Row(ParadataRow(s, std::nullopt)).ok());
  ASSERT_TRUE(json_writer.Row(ParadataRow(SummarizeParadata(Parse("{\"paradata\":1,\"start\":0}\n"), u"e"), 1)).ok());
  ASSERT_TRUE(json_writer.Finish().ok());
  EXPECT_THAT(json.str(), HasSubstr("[\n  {\"file\": \"t.jsonl\", \"device\": \"D1\", \"survey\": \"S\", "
                                    "\"member_id\": \"D1_7\", \"ended\": \"saved\", \"start_time\": "
                                    "\"1970-01-01T00:16:40Z\", \"duration\": 601, \"pages_shown\": 7, "
                                    "\"median_page\": 3.5, \"min_page\": 1"));
  EXPECT_THAT(json.str(), HasSubstr("\"distance\": 111.2, \"speeding\": null},\n  {\"file\": \"e\""));
  EXPECT_THAT(json.str(), HasSubstr("\"median_page\": null, \"min_page\": null"));
  EXPECT_THAT(json.str(), HasSubstr("\"speeding\": null}\n]\n")) << "no page times, no verdict";
}

TEST(ParadataSummary, NumbersInCsvAreWrittenAsPeopleWriteThem) {
  DatasetColumn seconds;
  seconds.type = ColumnType::kNumber;
  for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
           {90, "90"}, {30, "30"}, {3.5, "3.5"}, {2501.9, "2501.9"}, {0.001, "0.001"}, {1e21, "1e+21"}}) {
    EXPECT_EQ(CsvCell(seconds, value), text);
  }
}

TEST(ParadataSummary, FoldersGiveTheirLogsInNameOrderAndOtherPathsAreTold) {
  testing::TempFolder folder;
  folder.Write("b/dev2/x.jsonl", "");
  folder.Write("b/dev1/y.JSONL", "");
  folder.Write("b/notes.txt", "");
  const auto named = folder.Write("other.txt", "{}");
  std::vector<std::string> told;
  const auto files = ParadataFilesIn({folder.path() / "b", named, folder.path() / "missing"},
                                     [&](const Status& s) { told.push_back(Utf16ToUtf8(s.ToText())); });
  EXPECT_THAT(files, ElementsAre(folder.path() / "b/dev1/y.JSONL", folder.path() / "b/dev2/x.jsonl", named));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_THAT(told[0], HasSubstr("missing"));
}

}  // namespace
}  // namespace px
