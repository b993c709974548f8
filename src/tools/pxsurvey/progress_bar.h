// The progress bar of long pxsurvey commands: on standard error, and only
// when a person watches it there (a terminal).
#ifndef PXVIEW_TOOLS_PXSURVEY_PROGRESS_BAR_H_
#define PXVIEW_TOOLS_PXSURVEY_PROGRESS_BAR_H_

#include <string>

namespace pxsurvey {

// Whether standard error is a terminal.
bool ProgressWanted();

// Redraws the bar for `done` of `total` followed by `text`; ends the line
// when done reaches total.
void ShowProgress(long long done, long long total, const std::string& text);

}  // namespace pxsurvey

#endif  // PXVIEW_TOOLS_PXSURVEY_PROGRESS_BAR_H_
