#include "tools/pxsurvey/print_status.h"

#include <cstdio>

#include "platform/text.h"

namespace pxsurvey {

void PrintStatus(const std::string& command, const px::Status& status) {
  std::fprintf(stderr, "pxsurvey %s: %s\n", command.c_str(), px::Utf16ToUtf8(status.ToText()).c_str());
}

}  // namespace pxsurvey
