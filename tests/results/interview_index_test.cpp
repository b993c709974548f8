#include "results/interview_index.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace px {
namespace {

UploadInterview Made(int member, const std::string& value) {
  UploadInterview interview;
  interview.company_id = u"C1";
  interview.survey_id = u"S1";
  interview.member_id = Utf8ToUtf16("DEV_" + std::to_string(member));
  interview.aufrufzeit = u"1282651200000";
  interview.values = {{u"N1", Utf8ToUtf16(value)}};
  return interview;
}

// Enough keys that some share a bit of the in-memory filter: every key is
// new once, a repeat of an interview is a duplicate of its variant, and a
// different interview under keys seen is the next variant, also when the
// filter cannot tell the keys apart.
TEST(InterviewIndex, TellsNewRepeatedAndConflictingInterviewsApartForManyKeys) {
  constexpr int kMembers = 20000;
  InterviewIndex index;
  ASSERT_TRUE(index.Open().ok());
  int file = 0;
  ASSERT_TRUE(index.AddFile(u"a.txt", &file).ok());
  struct Round {
    const char* value;
    InterviewIndex::Verdict::Kind kind;
    int variant;
  };
  const Round rounds[] = {
      {"1", InterviewIndex::Verdict::kNew, 1},
      {"1", InterviewIndex::Verdict::kDuplicate, 1},
      {"2", InterviewIndex::Verdict::kConflict, 2},
      {"2", InterviewIndex::Verdict::kDuplicate, 2},
      {"1", InterviewIndex::Verdict::kDuplicate, 1},
  };
  for (const Round& round : rounds) {
    int wrong = 0;
    for (int m = 0; m < kMembers; ++m) {
      InterviewIndex::Verdict verdict;
      ASSERT_TRUE(index.See(Made(m, round.value), file, &verdict).ok());
      wrong += verdict.kind != round.kind || verdict.variant != round.variant;
    }
    EXPECT_EQ(wrong, 0) << round.value << " " << round.kind;
  }
}

}  // namespace
}  // namespace px
