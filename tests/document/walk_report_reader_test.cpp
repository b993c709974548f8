// Reading back the walk report: what WalkReportJson writes comes back, and
// anything shaped otherwise is refused with the line of the misfit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>

#include "document/walk_report.h"
#include "document/walk_report_reader.h"
#include "platform/text.h"

namespace px {
namespace {

using ::testing::HasSubstr;

// The process's peak resident memory so far, in KB.
long PeakResidentKb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(WalkReportReader, ReadsBackWhatTheWalkWrote) {
  WalkReport written;
  written.runs = 7;
  written.completed = 6;
  written.pages = {{u"Begr\u00fc\u00dfung", 7}, {u"say \"hi\" \\ \n", 0}, {u"p3", 6}};
  written.moves[{u"Begr\u00fc\u00dfung", u"p3"}] = {6, true};
  written.moves[{u"p3", u""}] = {6, false};
  written.dead_ends[u"p3"] = 1;
  written.script_failures.push_back({u"p3", u"return 1 / 0;", 3, 2});
  written.route_lengths[2] = 6;
  WalkReport read;
  std::string problem;
  ASSERT_TRUE(ReadWalkReportJson(WalkReportJson(written), &read, &problem)) << problem;
  EXPECT_EQ(read.runs, 7);
  EXPECT_EQ(read.completed, 6);
  EXPECT_EQ(read.pages, written.pages);
  ASSERT_EQ(read.moves.size(), 2u);
  EXPECT_EQ(read.moves.at({u"Begr\u00fc\u00dfung", u"p3"}).count, 6);
  EXPECT_TRUE(read.moves.at({u"Begr\u00fc\u00dfung", u"p3"}).jump);
  EXPECT_FALSE(read.moves.at({u"p3", u""}).jump);
}

TEST(WalkReportReader, KeepsPageNamesBeyondTheFirst65536CodesWhole) {
  WalkReport written;
  written.runs = 1;
  written.pages = {{u"Pizza \U0001F355", 1}, {u"\U0001F600", 0}};
  written.moves[{u"Pizza \U0001F355", u""}] = {1, false};
  const std::string json = WalkReportJson(written);
  EXPECT_NE(json.find("\"Pizza \xf0\x9f\x8d\x95\""), std::string::npos) << json;
  WalkReport read;
  std::string problem;
  ASSERT_TRUE(ReadWalkReportJson(json, &read, &problem)) << problem;
  EXPECT_EQ(read.pages, written.pages);
  EXPECT_EQ(read.moves.count({u"Pizza \U0001F355", u""}), 1u);
  // Another writer's escapes of the two halves give the same name.
  ASSERT_TRUE(ReadWalkReportJson("{\"runs\": 1, \"completed\": 1, \"pages\": [{\"page\": \"Pizza \\ud83c\\udf55\", "
                                 "\"count\": 1}], \"moves\": []}",
                                 &read, &problem))
      << problem;
  EXPECT_EQ(read.pages[0].first, u"Pizza \U0001F355");
}

TEST(WalkReportReader, RefusesAnotherShapeNamingTheLine) {
  const std::string ok_moves = "\"moves\": []";
  struct Case {
    std::string json;
    std::string problem;
  };
  const Case cases[] = {
      {"", "line 1: unexpected end"},
      {"[]", "line 1: the walk report is not an object"},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": []}", "lacks \"moves\""},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": [],\n" + ok_moves + ", \"extra\": 1}",
       "line 2: the walk report has the unknown key \"extra\""},
      {"{\"runs\": -1, \"completed\": 1, \"pages\": [], " + ok_moves + "}", "\"runs\" is not a count"},
      {"{\"runs\": 1.5, \"completed\": 1, \"pages\": [], " + ok_moves + "}", "whole number"},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": {}, " + ok_moves + "}", "\"pages\" is not a list"},
      {"{\"runs\": 1, \"completed\": 1,\n\"pages\": [\n{\"page\": 3, \"count\": 1}], " + ok_moves + "}",
       "line 3: \"page\" is not a string"},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": [], \"moves\": [{\"from\": \"a\", \"to\": \"\", \"count\": 1, "
       "\"jump\": 0}]}",
       "\"jump\" is not true or false"},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": [], " + ok_moves + "} x", "text after the report"},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": [\"unterminated]", "unterminated string"},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": [[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]], " + ok_moves + "}",
       "nested too deep"},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": [\"a\\qb\"], " + ok_moves + "}", "bad escape"},
      {"{\"runs\": 1, \"completed\": 1,\n\"pages\": [0, 0, 0], " + ok_moves + "}",
       "line 2: a page entry is not an object"},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": [{\"page\": \"a\"}], " + ok_moves + "}",
       "a page entry lacks \"count\""},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": [], \"moves\": [{\"from\": \"a\", \"to\": [\"b\"], "
       "\"count\": 1, \"jump\": true}]}",
       "\"to\" is not a string"},
      {"{\"runs\": 1, \"completed\": 1, \"pages\": [], " + ok_moves + ", \"messages\": [1, 2,]}", "not a JSON value"},
  };
  for (const Case& c : cases) {
    WalkReport read;
    std::string problem;
    EXPECT_FALSE(ReadWalkReportJson(c.json, &read, &problem)) << c.json;
    EXPECT_THAT(problem, HasSubstr(c.problem)) << c.json;
  }
}

// A report shaped as a long list of something else is refused at its first
// item: what the reader holds grows with the report it keeps, never with
// the file (a list of 0s used to take some 50 times its size).
TEST(WalkReportReader, RefusesAHugeListOfTheWrongShapeWithoutTakingMemoryForIt) {
  std::string json = "{\"runs\": 1, \"completed\": 1, \"pages\": [0";
  constexpr size_t kItems = 12 * 1024 * 1024;
  json.reserve(json.size() + 2 * kItems + 32);
  for (size_t i = 1; i < kItems; ++i) json += ",0";
  json += "], \"moves\": []}";
  const long before = PeakResidentKb();
  WalkReport read;
  std::string problem;
  EXPECT_FALSE(ReadWalkReportJson(json, &read, &problem));
  EXPECT_EQ(problem, "line 1: a page entry is not an object");
  EXPECT_LT(PeakResidentKb() - before, 64 * 1024) << "KB beyond the peak before reading a 24 MB report";
}

// Well-shaped but long: the optional lists are checked and dropped.
TEST(WalkReportReader, SkipsTheListsItDoesNotKeep) {
  std::string json = "{\"runs\": 1, \"completed\": 1, \"pages\": [], \"moves\": [], \"never_reached\": [\"a\"";
  for (int i = 0; i < 100000; ++i) json += ", \"page " + std::to_string(i) + "\"";
  json += "], \"route_lengths\": [{\"pages\": 2, \"count\": 1}]}";
  WalkReport read;
  std::string problem;
  ASSERT_TRUE(ReadWalkReportJson(json, &read, &problem)) << problem;
  EXPECT_EQ(read.runs, 1);
}

}  // namespace
}  // namespace px
