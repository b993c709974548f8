/*
 * Separates the shared options from the words meant for a subcommand in one pass over the command
 * line. Until "--", a word that is not a help flag is offered to TakeValue for the value options;
 * TakeValue moves the loop's index when the value stands in the next word. The first word left
 * over becomes the command, later ones its arguments, in order.
 */
#include "tools/pxsurvey/options.h"

#include <cstdlib>

namespace pxsurvey {
namespace {

// Matches "--name VALUE" and "--name=VALUE"; advances `i` past what it used.
// Returns 0 when argv[i] is another argument, 1 when it matched, -1 when the
// value is missing.
int TakeValue(const std::vector<std::string>& argv, size_t* i, const std::string& name, std::string* value) {
  const std::string& arg = argv[*i];
  if (arg.compare(0, name.size() + 1, name + "=") == 0) {
    *value = arg.substr(name.size() + 1);
  } else if (arg == name) {
    if (*i + 1 >= argv.size()) return -1;
    *value = argv[++*i];
  } else {
    return 0;
  }
  // An empty value counts as missing, so "--settings=" is refused; the test for repeats in
  // ParseCommonOptions relies on it.
  return value->empty() ? -1 : 1;
}

}  // namespace

bool ParseCommonOptions(const std::vector<std::string>& argv, CommonOptions* options, std::string* error) {
  std::string settings_file;
  struct ValueOption {
    const char* name;
    std::string* target;
  };
  const ValueOption value_options[] = {{"--settings", &settings_file}, {"--workroot", &options->work_root}};
  bool options_ended = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    bool is_option = false;
    if (!options_ended) {
      if (arg == "--") {
        // This "--" is dropped; a second one would pass on as an ordinary word.
        options_ended = true;
        continue;
      }
      if (arg == "--help" || arg == "-h") {
        options->help = true;
        continue;
      }
      for (const ValueOption& option : value_options) {
        std::string value;
        int taken = TakeValue(argv, &i, option.name, &value);
        if (taken == 0) continue;
        if (taken < 0 || !option.target->empty()) {
          *error = std::string(option.name) + (taken < 0 ? " needs a value" : " is given twice");
          return false;
        }
        *option.target = value;
        is_option = true;
        break;
      }
    }
    if (is_option) continue;
    if (options->command.empty()) {
      options->command = arg;
    } else {
      options->args.push_back(arg);
    }
  }
  const char* env = std::getenv("PXVIEW_SETTINGS");
  // The option is held in a local until here, so that the variable neither counts as a repeat nor
  // overrides it.
  options->settings_file = !settings_file.empty() ? settings_file : (env ? env : "");
  return true;
}

}  // namespace pxsurvey
