/*
 * Turns program texts into UTF-8 and writes them as one-line notices on standard error, which
 * leaves standard output to the results.
 */
#include "tools/pxsurvey/print_status.h"

#include <cstdio>

#include "device/settings_keys.h"
#include "platform/text.h"

namespace pxsurvey {

void PrintStatus(const std::string& command, const px::Status& status) {
  std::fprintf(stderr, "pxsurvey %s: %s\n", command.c_str(), px::Utf16ToUtf8(status.ToText()).c_str());
}

std::function<void()> WorkRootWaitNotice(const std::string& command) {
  // Copies the command name, as the callback outlives this call; the work root is looked up when
  // it runs.
  return [command] {
    std::fprintf(stderr, "pxsurvey %s: waiting for the other program using the work root %s\n", command.c_str(),
                 px::Utf16ToUtf8(px::WorkRoot()).c_str());
    std::fflush(stderr);
  };
}

}  // namespace pxsurvey
