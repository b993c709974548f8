// The options every pxsurvey subcommand shares. They may stand before the
// subcommand or among its arguments; "--" ends them.
#ifndef PXVIEW_TOOLS_PXSURVEY_OPTIONS_H_
#define PXVIEW_TOOLS_PXSURVEY_OPTIONS_H_

#include <string>
#include <vector>

namespace pxsurvey {

struct CommonOptions {
  std::string settings_file;  // --settings FILE, else $PXVIEW_SETTINGS, else empty
  std::string work_root;      // --workroot DIR, else empty
  bool help = false;          // --help or -h
  std::string command;        // the first other argument
  std::vector<std::string> args;  // the rest, in order
};

// Splits the command line (without the program name). False with `error`
// set when an option lacks its value or is given twice.
bool ParseCommonOptions(const std::vector<std::string>& argv, CommonOptions* options, std::string* error);

}  // namespace pxsurvey

#endif  // PXVIEW_TOOLS_PXSURVEY_OPTIONS_H_
