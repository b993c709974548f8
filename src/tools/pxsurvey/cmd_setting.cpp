// pxsurvey setting: prints one text setting as the program reads it, to see
// what a settings file and the common options amount to.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "platform/text.h"
#include "tools/pxsurvey/command.h"

namespace pxsurvey {
namespace {

int PrintSetting(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: pxsurvey setting SECTION KEY\n");
    return kUsage;
  }
  std::u16string section = px::Utf8ToUtf16(args[0]);
  std::u16string key = px::Utf8ToUtf16(args[1]);
  // Two different defaults tell a missing value from any stored one.
  std::u16string value = px::Settings().GetString(section, key, u"\uFFFF");
  if (value == u"\uFFFF" && px::Settings().GetString(section, key, u"") == u"") {
    std::printf("missing\n");
    return kFailed;
  }
  std::printf("%s\n", px::Utf16ToUtf8(value).c_str());
  return kSuccess;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(setting, "setting", "SECTION KEY",
                 "prints a text setting as the program reads it (\"missing\" and exit 1 when absent)",
                 pxsurvey::PrintSetting);
