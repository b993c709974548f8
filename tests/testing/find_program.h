// Finds the external tools some tests drive (gpsfake, pulseaudio): first in
// the dependency script's .deps/bin, then on the PATH and in the system's
// program folders.
#ifndef PXVIEW_TESTS_TESTING_FIND_PROGRAM_H_
#define PXVIEW_TESTS_TESTING_FIND_PROGRAM_H_

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace px::testing {

// The path of the executable `name`, or empty when there is none.
inline std::string FindProgram(const std::string& name) {
  std::filesystem::path local = std::filesystem::path(PX_SOURCE_DIR) / ".deps" / "bin" / name;
  if (access(local.c_str(), X_OK) == 0) return local.string();
  const char* path_env = std::getenv("PATH");
  std::stringstream dirs(std::string(path_env ? path_env : "") + ":/usr/sbin:/usr/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_FIND_PROGRAM_H_
