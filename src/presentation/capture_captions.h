// The captions of the photo, video, voice and stopwatch buttons. Their
// control ids double as the view's command ids and as the UI text ids of
// their first captions.
#ifndef PXVIEW_PRESENTATION_CAPTURE_CAPTIONS_H_
#define PXVIEW_PRESENTATION_CAPTURE_CAPTIONS_H_

#include <cstdint>
#include <string>

#include "presentation/command_ids.h"

namespace px {

class CItem;
class CItemPage;

// UI text ids of a capture button: before any result, while capturing, after
// a result (the stopwatch shows its time instead of `done`).
struct CaptureTextIds {
  int idle;
  int running;
  int done;
};
// By item kind (voice, timer, foto, video); all 0 for any other kind.
CaptureTextIds CaptureTexts(int kind);
// The button's control id for an item kind; 0 for other kinds.
int CaptureControlId(int kind);

// A duration in whole seconds as minutes and seconds: 125 is "2:05".
std::u16string MinutesSeconds(int64_t seconds);

// The caption a capture button gets when its page is laid out: the text
// after a result when the item holds an answer, the stopwatch's time when
// the page's "sec" holds at least 1, else the first caption.
std::u16string LaidOutCaption(const CItem& item, const CItemPage& page);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_CAPTURE_CAPTIONS_H_
