// pxsurvey: the command-line face of PXView's own code, for survey authors and tests.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/message.h"
#include "tools/pxsurvey/command.h"

namespace pxsurvey {

bool RegisterCommand(const Command& command) {
  const_cast<std::vector<Command>&>(Commands()).push_back(command);
  return true;
}

const std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

namespace {

void PrintHelp(FILE* out) {
  std::fprintf(out,
               "usage: pxsurvey [--settings FILE] [--workroot DIR] COMMAND [ARGS]\n\n"
               "Runs PXView's own code from the command line. Messages the program would show\n"
               "in a box are printed as lines \"[caption] text\".\n\n"
               "commands:\n");
  for (const Command& c : Commands()) {
    std::fprintf(out, "  %s %s\n      %s\n", c.name, c.usage, c.summary);
  }
  std::fprintf(out, "\nexit status: 0 success, 1 the operation failed, 2 bad usage or unreadable input\n");
}

}  // namespace
}  // namespace pxsurvey

int main(int argc, char* argv[]) {
  using namespace pxsurvey;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(args.empty() ? stderr : stdout);
    return args.empty() ? kUsage : kSuccess;
  }
  px::LineMessageSink sink;
  px::SetMessageSink(&sink);
  for (const Command& c : Commands()) {
    if (args[0] == c.name) {
      return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
  }
  std::fprintf(stderr, "pxsurvey: unknown command '%s' (see pxsurvey --help)\n", args[0].c_str());
  return kUsage;
}
