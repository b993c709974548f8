// Reading back the walk report: what WalkReportJson writes comes back, and
// anything shaped otherwise is refused with the line of the misfit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "document/walk_report.h"
#include "document/walk_report_reader.h"
#include "platform/text.h"

namespace px {
namespace {

using ::testing::HasSubstr;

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
  };
  for (const Case& c : cases) {
    WalkReport read;
    std::string problem;
    EXPECT_FALSE(ReadWalkReportJson(c.json, &read, &problem)) << c.json;
    EXPECT_THAT(problem, HasSubstr(c.problem)) << c.json;
  }
}

}  // namespace
}  // namespace px
