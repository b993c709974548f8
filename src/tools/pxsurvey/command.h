// pxsurvey subcommands. Each subcommand lives in its own file and registers
// itself with a static PXSURVEY_COMMAND(...) line.
#ifndef PXVIEW_TOOLS_PXSURVEY_COMMAND_H_
#define PXVIEW_TOOLS_PXSURVEY_COMMAND_H_

#include <string>
#include <vector>

namespace pxsurvey {

enum ExitCode { kSuccess = 0, kFailed = 1, kUsage = 2 };

// Receives the arguments after the subcommand's name; the common options
// (--settings, --workroot) are already applied and removed.
using CommandFunction = int (*)(const std::vector<std::string>& args);

struct Command {
  const char* name;
  const char* usage;    // arguments, e.g. "[--survey FILE] SCRIPT"
  const char* summary;  // one line for --help
  CommandFunction run;
};

// Registers a command; used through PXSURVEY_COMMAND at namespace scope.
bool RegisterCommand(const Command& command);
const std::vector<Command>& Commands();

}  // namespace pxsurvey

#define PXSURVEY_COMMAND(id, name, usage, summary, fn) \
  static const bool pxsurvey_registered_##id = ::pxsurvey::RegisterCommand({name, usage, summary, fn})

#endif  // PXVIEW_TOOLS_PXSURVEY_COMMAND_H_
