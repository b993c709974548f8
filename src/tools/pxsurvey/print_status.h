// How pxsurvey tells a failed read: one line on stderr, the way compilers
// name a place, so an editor or a script can jump to it.
#ifndef PXVIEW_TOOLS_PXSURVEY_PRINT_STATUS_H_
#define PXVIEW_TOOLS_PXSURVEY_PRINT_STATUS_H_

#include <functional>
#include <string>

#include "platform/status.h"

namespace pxsurvey {

// "pxsurvey <command>: <file>, line <n>, <field>: <what>" (see Status::ToText).
void PrintStatus(const std::string& command, const px::Status& status);

// Says on stderr that `command` waits for another program that holds the work
// root: "pxsurvey <command>: waiting for the other program using the work root <root>".
std::function<void()> WorkRootWaitNotice(const std::string& command);

}  // namespace pxsurvey

#endif  // PXVIEW_TOOLS_PXSURVEY_PRINT_STATUS_H_
