// The device's user-interface language as a primary language number (the low
// 8 bits of a Windows language id: 7 German, 9 English, 1 Arabic, 0x0C French).
#ifndef PXVIEW_PRESENTATION_DEVICE_LANGUAGE_H_
#define PXVIEW_PRESENTATION_DEVICE_LANGUAGE_H_

#include <string>
#include <string_view>

namespace px {

// The primary language number of a POSIX locale name such as "de_DE.UTF-8";
// English for "C", "POSIX" or an empty name; 0 (neutral) for a language
// without a number.
int LanguageIdFromLocale(std::string_view locale);

// The two-letter code of a primary language number ("ar" for 1, "de" for 7);
// empty for a number without one.
std::string LanguageCode(int language_id);

// The language of the first non-empty of LC_ALL, LC_MESSAGES and LANG.
int DeviceLanguageId();

}  // namespace px

#endif  // PXVIEW_PRESENTATION_DEVICE_LANGUAGE_H_
