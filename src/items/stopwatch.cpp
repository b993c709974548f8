/*
 * Finds a page's edit items by fixed names and uses them as the only store for a stopwatch
 * measurement. RecordStopwatch fills the three fields once, and StopwatchResult later parses the
 * seconds back out of the text, so no measurement is kept in this code itself.
 */
#include "items/stopwatch.h"

#include <cstdlib>

#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/text.h"

namespace px {
namespace {

constexpr char16_t kStartField[] = u"Start";
constexpr char16_t kEndField[] = u"Ende";

CItemEdit* Field(const CItemPage& page, const std::u16string& name) {
  CItem* item = page.FindItemByName(name);
  // The kind is tested before the cast because the name alone does not tell the item's class; an
  // item of another kind counts as absent.
  return item != nullptr && IsEditKind(item->GetKind()) ? static_cast<CItemEdit*>(item) : nullptr;
}

std::u16string TimeOfDay(int64_t unix_seconds, Clock& clock) {
  LocalTime local;
  if (!clock.ToLocal(UnixMillisToFileTime(unix_seconds * 1000), &local)) return u"";
  return Format(u"%02i:%02i:%02i", local.hour, local.minute, local.second);
}

}  // namespace

bool HasStopwatch(CItemPage& page) {
  for (int i = 0; i < page.GetChildCount(); ++i) {
    if (page.GetItem(i, true)->GetKind() == kItemTimer) return true;
  }
  return false;
}

bool IsStopwatchTimeField(const CItem& item) {
  return IsEditKind(item.GetKind()) && (item.GetName() == kStartField || item.GetName() == kEndField);
}

std::optional<int64_t> StopwatchResult(const CItemPage& page) {
  const CItemEdit* sec = Field(page, u"sec");
  if (sec == nullptr) return std::nullopt;
  const long long seconds = std::strtoll(Utf16ToUtf8(sec->GetTextValue()).c_str(), nullptr, 10);
  // strtoll gives 0 for empty text or text without a leading number, so those read as no result,
  // as does a recorded "0".
  if (seconds < 1) return std::nullopt;
  return seconds;
}

std::optional<int64_t> RecordStopwatch(CItemPage& page, int64_t start, int64_t now, Clock& clock) {
  CItemEdit* start_field = Field(page, kStartField);
  CItemEdit* end_field = Field(page, kEndField);
  CItemEdit* sec = Field(page, u"sec");
  // Everything is checked before the first write, so a refused call cannot leave the page half
  // filled.
  if (start_field == nullptr || end_field == nullptr || sec == nullptr || !sec->GetTextValue().empty()) {
    return std::nullopt;
  }
  start_field->SetTextValue(TimeOfDay(start, clock));
  end_field->SetTextValue(TimeOfDay(now, clock));
  const int64_t elapsed = now - start;
  sec->SetTextValue(Utf8ToUtf16(std::to_string(elapsed)));
  return elapsed;
}

}  // namespace px
