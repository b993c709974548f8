#include "presentation/capture_captions.h"

#include "items/item.h"
#include "items/item_edit.h"
#include "items/stopwatch.h"
#include "platform/text.h"
#include "presentation/ui_text.h"

namespace px {

CaptureTextIds CaptureTexts(int kind) {
  switch (kind) {
    case kItemVoice: return {kCommandRecord, 2018, 2019};
    case kItemTimer: return {kCommandClock, 2021, 0};
    case kItemFoto: return {kCommandPhoto, 2031, 2032};
    case kItemVideo: return {kCommandVideo, 2036, 2037};
    default: return {0, 0, 0};
  }
}

int CaptureControlId(int kind) { return CaptureTexts(kind).idle; }

std::u16string MinutesSeconds(int64_t seconds) {
  std::u16string text = Format(u"%i:%2.i", seconds / 60, seconds % 60);
  for (char16_t& c : text) {
    if (c == u' ') c = u'0';
  }
  return text;
}

std::u16string LaidOutCaption(const CItem& item, const CItemPage& page) {
  const CaptureTextIds ids = CaptureTexts(item.GetKind());
  if (item.GetKind() == kItemTimer) {
    const std::optional<int64_t> result = StopwatchResult(page);
    return result ? MinutesSeconds(*result) : UIText(ids.idle);
  }
  const bool answered = IsEditKind(item.GetKind()) && !static_cast<const CItemEdit&>(item).GetTextValue().empty();
  return UIText(answered ? ids.done : ids.idle);
}

}  // namespace px
