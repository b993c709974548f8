/*
 * Each reader asks the settings store anew and passes the default for its own place; no value is
 * kept here between calls, so a changed setting counts from the next call on.
 */
#include "device/settings_keys.h"

namespace px {

std::u16string ResultsDeviceId() { return Settings().GetString(kSectionData, kKeyDeviceId, kUndefinedDeviceId); }

std::u16string ConfiguredDeviceId(const std::u16string& hardware_id) {
  return Settings().GetString(kSectionData, kKeyDeviceId, hardware_id);
}

std::u16string WorkRoot() { return Settings().GetString(kSectionData, kKeyWorkRoot, u""); }

bool WriteWorkRoot(const std::u16string& root) { return Settings().WriteString(kSectionData, kKeyWorkRoot, root); }

int MainViewStatusBar() { return Settings().GetInt(kSectionData, kKeyStatusBar, 0); }

int DialogStatusBar() { return Settings().GetInt(kSectionData, kKeyStatusBar, 1); }

int BackButtonSetting() { return Settings().GetInt(kSectionData, kKeyButtonBack, 0); }

int CancelButtonSetting() { return Settings().GetInt(kSectionData, kKeyButtonCancel, 0); }

std::u16string FontFace() { return Settings().GetString(kSectionData, kKeyFont, kDefaultFont); }

int ParadataSetting() {
  const int level = Settings().GetInt(kSectionData, kKeyParadata, 1);
  return level == 0 || level == 2 ? level : 1;
}

// Only an exact 1 switches the position on; this is no truth test, so a stored 2 or -1 gives 0.
int ParadataPositionSetting() { return Settings().GetInt(kSectionData, kKeyParadataPosition, 0) == 1 ? 1 : 0; }

int SurveyCount(const std::u16string& survey_name) { return Settings().GetInt(kSectionSurvey, survey_name, 0); }

// The survey name itself is the key. A survey without an entry goes from 0 to 1, one at 4 goes to
// 5; reading and writing are two separate calls.
bool IncrementSurveyCount(const std::u16string& survey_name) {
  return Settings().WriteInt(kSectionSurvey, survey_name, SurveyCount(survey_name) + 1);
}

}  // namespace px
