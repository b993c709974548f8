// What the command line asks of a start: the argument "config" (exactly so)
// runs the configuration dialog before the normal start; any other file name
// argument is opened as a document; none starts with the survey selection.
#ifndef PXVIEW_APP_START_ARGUMENTS_H_
#define PXVIEW_APP_START_ARGUMENTS_H_

#include <string>
#include <vector>

namespace px {

struct StartRequest {
  bool configure = false;    // run the configuration dialog first
  std::u16string open_path;  // the document to open; empty for a new, empty one
};

// `arguments` without the program's name. Options ("-x") are the framework's;
// the first other argument is the file name ("/" starts a path here, not an
// option as on the device).
StartRequest ParseStartArguments(const std::vector<std::u16string>& arguments);

}  // namespace px

#endif  // PXVIEW_APP_START_ARGUMENTS_H_
