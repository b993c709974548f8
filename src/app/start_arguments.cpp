#include "app/start_arguments.h"

namespace px {

StartRequest ParseStartArguments(const std::vector<std::u16string>& arguments) {
  StartRequest request;
  for (const std::u16string& argument : arguments) {
    if (argument.empty() || argument[0] == u'-') continue;
    if (argument == u"config") {
      request.configure = true;
    } else {
      request.open_path = argument;
    }
    break;
  }
  return request;
}

}  // namespace px
