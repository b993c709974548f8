// The stopwatch of a clock question: its result lands in the page's items
// named "Start" (start time), "Ende" (stop time) and "sec" (whole seconds).
#ifndef PXVIEW_ITEMS_STOPWATCH_H_
#define PXVIEW_ITEMS_STOPWATCH_H_

#include <cstdint>
#include <optional>

#include "platform/clock.h"

namespace px {

class CItemPage;

class CItem;

// Whether the page has a stopwatch button.
bool HasStopwatch(CItemPage& page);
// Whether `item` is a field named "Start" or "Ende", which on a page with a
// stopwatch hold its start and stop times: hidden, yet an answer to keep.
bool IsStopwatchTimeField(const CItem& item);

// The seconds the page's "sec" holds when that is at least 1.
std::optional<int64_t> StopwatchResult(const CItemPage& page);

// Stops a stopwatch started at Unix second `start` at `now`: when the page
// has input fields named "Start", "Ende" and "sec" and "sec" holds nothing
// yet, writes the two times ("%H:%M:%S", local time; empty when a time cannot
// be converted) and the elapsed seconds and returns those. Otherwise changes
// nothing, so a result once taken stays.
std::optional<int64_t> RecordStopwatch(CItemPage& page, int64_t start, int64_t now, Clock& clock);

}  // namespace px

#endif  // PXVIEW_ITEMS_STOPWATCH_H_
