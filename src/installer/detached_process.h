// Starting a program that outlives its starter.
#ifndef PXVIEW_INSTALLER_DETACHED_PROCESS_H_
#define PXVIEW_INSTALLER_DETACHED_PROCESS_H_

#include <filesystem>
#include <string>
#include <vector>

namespace px {

// Starts `program` (an absolute path, executed as it is: no shell, no search
// of PATH) with `arguments` after its name, in a session of its own, with the
// starter's environment and current folder and no file descriptors beyond
// stdin, stdout and stderr. Returns once the program runs or has failed to
// start, without waiting for it to end and leaving no child behind to reap.
// False when it could not be started (`error` gets the errno).
bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   int* error = nullptr);

}  // namespace px

#endif  // PXVIEW_INSTALLER_DETACHED_PROCESS_H_
