// The stopwatch's result in the fields "Start", "Ende" and "sec".
#include <gtest/gtest.h>

#include "items/item_helpers.h"
#include "items/stopwatch.h"

namespace px {
namespace {

constexpr int64_t kStart = 1797415200;  // 2026-12-16 10:00:00 UTC

class Stopwatch : public ::testing::Test {
 protected:
  Stopwatch() { clock_.set_utc_offset_minutes(60); }

  // A clock question as the marker builds it: the timer "sec", hidden fields "Start" and "Ende".
  CItemQuestion* ClockPage() {
    CItemQuestion* page = AddPage<CItemQuestion>(survey_, u"Wartezeit");
    sec_ = AddChild<CItemEdit>(page, u"sec");
    sec_->SetNumeric(true);
    sec_->ChangeKind(kItemTimer);
    start_ = AddChild<CItemEdit>(page, u"Start");
    end_ = AddChild<CItemEdit>(page, u"Ende");
    return page;
  }

  CUmfrage survey_;
  SettableClock clock_;
  CItemEdit* sec_ = nullptr;
  CItemEdit* start_ = nullptr;
  CItemEdit* end_ = nullptr;
};

TEST_F(Stopwatch, StoppingFillsTheThreeFieldsOnce) {
  CItemQuestion* page = ClockPage();
  EXPECT_FALSE(StopwatchResult(*page));
  EXPECT_EQ(RecordStopwatch(*page, kStart, kStart + 3725, clock_), 3725);
  EXPECT_EQ(sec_->GetTextValue(), u"3725");
  EXPECT_EQ(start_->GetTextValue(), u"11:00:00");  // local time
  EXPECT_EQ(end_->GetTextValue(), u"12:02:05");
  EXPECT_EQ(StopwatchResult(*page), 3725);
  // Further presses change nothing.
  EXPECT_FALSE(RecordStopwatch(*page, kStart, kStart + 4000, clock_));
  EXPECT_EQ(sec_->GetTextValue(), u"3725");
  EXPECT_EQ(end_->GetTextValue(), u"12:02:05");
}

TEST_F(Stopwatch, APageWithoutTheThreeFieldsRecordsNothing) {
  CItemQuestion* page = AddPage<CItemQuestion>(survey_, u"Other");
  CItemEdit* timer = AddChild<CItemEdit>(page, u"Zeit");
  timer->ChangeKind(kItemTimer);
  CItemEdit* start = AddChild<CItemEdit>(page, u"Start");
  AddChild<CItemEdit>(page, u"sec");
  EXPECT_FALSE(RecordStopwatch(*page, kStart, kStart + 10, clock_));
  EXPECT_EQ(start->GetTextValue(), u"");
  EXPECT_FALSE(StopwatchResult(*page));
}

}  // namespace
}  // namespace px
