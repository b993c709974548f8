// The program's version, the one the build gives the package as well, so the
// About box and the installed package name the same.
#ifndef PXVIEW_APP_PROGRAM_VERSION_H_
#define PXVIEW_APP_PROGRAM_VERSION_H_

#include <string>

namespace px {

// "0.1" and the like.
std::u16string ProgramVersion();

// The About box's text: the program, its version and the maker.
std::u16string AboutText();

}  // namespace px

#endif  // PXVIEW_APP_PROGRAM_VERSION_H_
