// Loading a survey file for the pxsurvey commands exactly as the program
// opens it, but without converting, writing or deleting any survey file.
#ifndef PXVIEW_TOOLS_PXSURVEY_SURVEY_LOADING_H_
#define PXVIEW_TOOLS_PXSURVEY_SURVEY_LOADING_H_

#include <string>

#include "document/document.h"

namespace pxsurvey {

enum class LoadResult { kLoaded, kFailed, kUnreadable };

// A survey definition file (with its logic file) or a project file into the
// document's survey. kUnreadable (with a line on stderr naming `command`)
// when the file cannot be read at all.
LoadResult LoadSurveyFile(const std::string& command, const std::string& file, px::CPXViewDoc* document);

}  // namespace pxsurvey

#endif  // PXVIEW_TOOLS_PXSURVEY_SURVEY_LOADING_H_
