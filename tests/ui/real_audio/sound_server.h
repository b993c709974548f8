// The sound server the tests of this program record from. The program starts
// it once, before any test: Qt Multimedia binds to the sound server it finds
// when it first starts, so the server has to be running and named by then.
#ifndef PXVIEW_TESTS_UI_REAL_AUDIO_SOUND_SERVER_H_
#define PXVIEW_TESTS_UI_REAL_AUDIO_SOUND_SERVER_H_

#include <string>

#include "testing/pulse_server.h"

namespace px::testing {

// Empty while the server runs; otherwise why there is none, for the tests
// to skip with (a machine without the packages, a sandbox).
const std::string& SoundServerProblem();

// The running server.
PulseServer& SoundServer();

}  // namespace px::testing

#endif  // PXVIEW_TESTS_UI_REAL_AUDIO_SOUND_SERVER_H_
