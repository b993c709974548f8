// The keys of the settings store and their readers. Every reader passes its own
// default, so one key may read differently in different places ("statusbar" is
// hidden in the main view but pre-selected in the configuration dialog); the
// readers below name the place, so nobody spells a key or a default twice.
#ifndef PXVIEW_DEVICE_SETTINGS_KEYS_H_
#define PXVIEW_DEVICE_SETTINGS_KEYS_H_

#include <string>

#include "platform/settings_store.h"

namespace px {

// Sections.
inline constexpr char16_t kSectionData[] = u"DATA";
inline constexpr char16_t kSectionSurvey[] = u"SURVEY";    // participations per survey name
inline constexpr char16_t kSectionProject[] = u"project";  // display name per survey file

// Keys of section "DATA".
inline constexpr char16_t kKeyDeviceId[] = u"deviceID";
inline constexpr char16_t kKeyWorkRoot[] = u"workroot";
inline constexpr char16_t kKeyStatusBar[] = u"statusbar";
inline constexpr char16_t kKeyButtonBack[] = u"button_back";
inline constexpr char16_t kKeyButtonCancel[] = u"button_cancel";
inline constexpr char16_t kKeyFont[] = u"font";
inline constexpr char16_t kKeyUploadInfo[] = u"UPLOAD_INFO";
inline constexpr char16_t kKeyParadata[] = u"paradata";
inline constexpr char16_t kKeyParadataPosition[] = u"paradata_position";

// The device identifier as the results read it: "UNDEF" until configured.
inline constexpr char16_t kUndefinedDeviceId[] = u"UNDEF";
std::u16string ResultsDeviceId();
// The device identifier as the configuration dialog reads it: the hardware
// identifier until one is stored.
std::u16string ConfiguredDeviceId(const std::u16string& hardware_id);

// The work root (a folder path ending in a separator), empty when not chosen yet.
std::u16string WorkRoot();
bool WriteWorkRoot(const std::u16string& root);

// "statusbar" as the main view reads it (default 0 = hidden) and as the
// configuration dialog reads it (default 1).
int MainViewStatusBar();
int DialogStatusBar();
int BackButtonSetting();    // "button_back", default 0
int CancelButtonSetting();  // "button_cancel", default 0

// "font", default "Arial".
inline constexpr char16_t kDefaultFont[] = u"Arial";
std::u16string FontFace();

// "paradata": how each interview went is logged, 0 not at all, 1 without
// the answers' values, 2 with them; default 1. Any other stored number reads
// as 1: values go to other people than the answers, so only a plain 2 sends them.
int ParadataSetting();
// "paradata_position": 1 logs the position at each page change; default 0
// (a trail of the interviewer is personal data). Any other number reads as 0.
int ParadataPositionSetting();

// Participations saved for a survey since the upload file was created (default 0).
int SurveyCount(const std::u16string& survey_name);
bool IncrementSurveyCount(const std::u16string& survey_name);

}  // namespace px

#endif  // PXVIEW_DEVICE_SETTINGS_KEYS_H_
