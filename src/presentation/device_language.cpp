#include "presentation/device_language.h"

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace px {

namespace {

// The first code of a number is the language's own (Norwegian: "nb").
const std::vector<std::pair<std::string, int>>& PrimaryLanguages() {
  static const std::vector<std::pair<std::string, int>> kPrimaryLanguage = {
      {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
      {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
      {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
      {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16},
      {"rm", 0x17}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sr", 0x1A}, {"bs", 0x1A},
      {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20},
      {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26},
      {"lt", 0x27}, {"tg", 0x28}, {"fa", 0x29}, {"vi", 0x2A}, {"hy", 0x2B}, {"az", 0x2C},
      {"eu", 0x2D}, {"mk", 0x2F}, {"af", 0x36}, {"ka", 0x37}, {"fo", 0x38}, {"hi", 0x39},
      {"ms", 0x3E}, {"kk", 0x3F}, {"sw", 0x41}, {"uz", 0x43}, {"tt", 0x44}, {"bn", 0x45},
      {"pa", 0x46}, {"gu", 0x47}, {"ta", 0x49}, {"te", 0x4A}, {"kn", 0x4B}, {"mr", 0x4E},
      {"mn", 0x50}, {"gl", 0x56},
  };
  return kPrimaryLanguage;
}

}  // namespace

int LanguageIdFromLocale(std::string_view locale) {
  std::string code(locale.substr(0, locale.find_first_of("_.@")));
  if (code.empty() || code == "C" || code == "POSIX") return 0x09;
  static const std::unordered_map<std::string, int> by_code(PrimaryLanguages().begin(), PrimaryLanguages().end());
  auto found = by_code.find(code);
  return found == by_code.end() ? 0 : found->second;
}

std::string LanguageCode(int language_id) {
  for (const auto& [code, id] : PrimaryLanguages()) {
    if (id == language_id) return code;
  }
  return {};
}

int DeviceLanguageId() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LanguageIdFromLocale(value);
  }
  return LanguageIdFromLocale("");
}

}  // namespace px
