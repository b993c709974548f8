// Captions of the capture buttons when a page is laid out.
#include <gtest/gtest.h>

#include <memory>

#include "items/item_edit.h"
#include "items/item_page.h"
#include "presentation/capture_captions.h"
#include "presentation/ui_text.h"

namespace px {
namespace {

// Minutes are not carried into hours: 3725 seconds are 62 x 60 + 5 and show as 62:05.
TEST(CaptureCaptions, MinutesAndSecondsKeepTwoDigitsOfSeconds) {
  const struct {
    int64_t seconds;
    const char16_t* text;
  } cases[] = {{125, u"2:05"}, {120, u"2:00"}, {3725, u"62:05"}, {0, u"0:00"}, {59, u"0:59"}, {600, u"10:00"}};
  for (const auto& c : cases) EXPECT_EQ(MinutesSeconds(c.seconds), c.text) << c.seconds;
}

class LaidOut : public ::testing::Test {
 protected:
  // The expected captions are English, so that language is loaded before each test body runs.
  LaidOut() { UITextTable().Load(kLanguageEnglish, false); }

  // Hands the new field over to the page and returns a plain pointer to it. The pointer is taken
  // before the move, which leaves the unique_ptr empty, and must not be deleted by the caller.
  CItemEdit* Add(int kind, const std::u16string& name) {
    auto field = std::make_unique<CItemEdit>(&page_);
    field->ChangeKind(kind);
    field->SetName(name);
    CItemEdit* raw = field.get();
    page_.AppendChild(std::move(field));
    return raw;
  }

  CItemQuestion page_{nullptr};
};

TEST_F(LaidOut, AMediaButtonShowsWhetherItsItemHoldsAnAnswer) {
  const struct {
    int kind;
    const char16_t* empty;
    const char16_t* answered;
  } cases[] = {{kItemFoto, u"Take photo", u"Photo override"},
               {kItemVideo, u"Take video", u"Video override"},
               {kItemVoice, u"Start Record", u"overwrite Record"}};
  // The fields pile up on one page under the same name, so a caption has to follow the field
  // passed in and not the first one called F.
  for (const auto& c : cases) {
    CItemEdit* field = Add(c.kind, u"F");
    EXPECT_EQ(LaidOutCaption(*field, page_), c.empty) << c.kind;
    field->SetTextValue(u"file://c:\\Parlomind\\x");
    EXPECT_EQ(LaidOutCaption(*field, page_), c.answered) << c.kind;
  }
}

TEST_F(LaidOut, TheStopwatchShowsTheSecondsOfSec) {
  CItemEdit* timer = Add(kItemTimer, u"sec");
  EXPECT_EQ(LaidOutCaption(*timer, page_), u"Start Clock");
  // A stored zero counts as not started, just like no value.
  timer->SetTextValue(u"0");
  EXPECT_EQ(LaidOutCaption(*timer, page_), u"Start Clock");
  timer->SetTextValue(u"125");
  EXPECT_EQ(LaidOutCaption(*timer, page_), u"2:05");
  // A timer named otherwise still reads the page's "sec".
  CItemEdit* other = Add(kItemTimer, u"Dauer");
  // This field has no value of its own; the 125 comes from the first timer.
  EXPECT_EQ(LaidOutCaption(*other, page_), u"2:05");
}

}  // namespace
}  // namespace px
