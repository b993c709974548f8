// The paradata figures joined to a dataset's rows by survey keys, member id
// and start; rows without a log get empty cells, logs without a row are
// counted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/text.h"
#include "results/dataset_interview.h"
#include "results/paradata_join.h"

namespace px {
namespace {

using ::testing::ElementsAre;

// Keeps what it is given.
class KeepingWriter : public DatasetWriter {
 public:
  Status Begin(const std::vector<DatasetColumn>& columns, long long rows) override {
    columns_ = columns;
    return Status();
  }
  Status Row(const std::vector<DatasetValue>& values) override {
    rows_.push_back(values);
    return Status();
  }
  Status Finish() override { return Status(); }
  bool NeedsMeasures() const override { return true; }
  bool CollectsTexts() const override { return true; }
  Status CollectTexts(const std::vector<DatasetValue>& values) override {
    collected_.push_back(values);
    return Status();
  }
  void SetTextWidths(const std::vector<size_t>& widths) override { widths_ = widths; }

  std::vector<DatasetColumn> columns_;
  std::vector<std::vector<DatasetValue>> rows_;
  std::vector<std::vector<DatasetValue>> collected_;
  std::vector<size_t> widths_;
};

ParadataSummary Log(const std::u16string& member, int64_t start, int pages) {
  ParadataSummary s;
  s.file = u"logs/" + member + u".jsonl";
  s.company = u"PX";
  s.survey = u"DEMO1";
  s.member = member;
  s.start = start;
  s.ended = member.empty() ? u"cancelled" : u"saved";
  s.pages_shown = pages;
  s.backs = 2;
  s.median_page = 1500;
  return s;
}

std::vector<DatasetValue> Interview(const std::u16string& member, int64_t start) {
  return {std::u16string(u"PX"), std::u16string(u"DEMO1"), member, int64_t{1}, std::u16string(u"D"), start,
          12.5, std::u16string(u"up.txt")};
}

TEST(ParadataJoin, EachRowGetsTheFiguresOfItsOwnLog) {
  KeepingWriter inner;
  // Same member id twice (the upload file was collected in between): the
  // start tells them apart. A cancelled interview has no row to join.
  ParadataJoinWriter join(inner, {Log(u"D_1", 1000, 7), Log(u"D_1", 9000, 3), Log(u"", 5000, 1), Log(u"D_9", 1, 1)});
  ASSERT_TRUE(join.NeedsMeasures());
  join.SetTextWidths(std::vector<size_t>(InterviewColumns().size(), 3));
  // A writer that must see the texts before the columns sees the joined rows.
  ASSERT_TRUE(join.CollectsTexts());
  ASSERT_TRUE(join.CollectTexts(Interview(u"D_1", 9000)).ok());
  ASSERT_TRUE(join.Begin(InterviewColumns(), 3).ok());
  ASSERT_TRUE(join.Row(Interview(u"D_1", 9000)).ok());
  ASSERT_TRUE(join.Row(Interview(u"D_1", 1000)).ok());
  ASSERT_TRUE(join.Row(Interview(u"D_2", 1000)).ok());
  ASSERT_TRUE(join.Finish().ok());

  std::vector<std::string> names;
  for (const DatasetColumn& c : inner.columns_) names.push_back(Utf16ToUtf8(c.name));
  EXPECT_THAT(names, ElementsAre("company_id", "survey_id", "member_id", "variant", "device_id", "start_time",
                                 "duration", "source_file", "paradata_file", "paradata_ended", "paradata_duration",
                                 "paradata_pages_shown", "paradata_median_page", "paradata_min_page",
                                 "paradata_backs", "paradata_refusals", "paradata_answer_changes",
                                 "paradata_resumes", "paradata_distance"));
  ASSERT_EQ(inner.collected_.size(), 1u);
  EXPECT_EQ(inner.collected_[0], inner.rows_.at(0));
  ASSERT_EQ(inner.rows_.size(), 3u);
  for (const auto& row : inner.rows_) ASSERT_EQ(row.size(), names.size());
  EXPECT_EQ(std::get<int64_t>(inner.rows_[0][11]), 3);
  EXPECT_EQ(std::get<int64_t>(inner.rows_[1][11]), 7);
  EXPECT_EQ(std::get<double>(inner.rows_[1][12]), 1.5);
  EXPECT_EQ(std::get<std::u16string>(inner.rows_[1][8]), u"logs/D_1.jsonl");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(inner.rows_[2][11])) << "no log, empty cells";
  EXPECT_EQ(join.joined(), 2);
  EXPECT_EQ(join.logs_unused(), 1) << "D_9 has no interview here";
  ASSERT_EQ(inner.widths_.size(), names.size());
  EXPECT_EQ(inner.widths_[8], std::string("logs/D_1.jsonl").size());
}

}  // namespace
}  // namespace px
