// The short sounds of navigation: the default sound when Next is pressed and
// when Back succeeds, the error sound when Back is refused.
#ifndef PXVIEW_UI_SYSTEM_SOUND_H_
#define PXVIEW_UI_SYSTEM_SOUND_H_

#include <functional>

namespace px {

enum class SystemSound { kDefault, kError };

// Plays `sound` through the installed player. The system's player rings the
// windowing system's bell (its one short sound serves for both) and stays
// silent under the offscreen platform, where nobody listens.
void PlaySystemSound(SystemSound sound);

// Replaces the player for the rest of the run (tests); null restores the system's.
void SetSoundPlayer(std::function<void(SystemSound)> player);

}  // namespace px

#endif  // PXVIEW_UI_SYSTEM_SOUND_H_
