#include "app/program_version.h"

#include "platform/message.h"
#include "platform/text.h"

namespace px {

std::u16string ProgramVersion() { return Utf8ToUtf16(PXVIEW_VERSION); }

std::u16string AboutText() { return std::u16string(kProgramName) + u" " + ProgramVersion() + u"\nParlomind"; }

}  // namespace px
