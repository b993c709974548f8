// The check that interviews can be saved. The program and the tools that open
// surveys run it at the start and each time the survey selection is built
// (the back office may have collected the file meanwhile); surveys that tests
// build in memory leave the upload file alone.
#ifndef PXVIEW_SURVEY_UPLOAD_CHECK_H_
#define PXVIEW_SURVEY_UPLOAD_CHECK_H_

#include <functional>

#include "device/work_root_lock.h"

namespace px {

// Opens the upload file, or creates a fresh one when it cannot be opened.
// When neither works the device cannot keep results: "Please notify the
// Admin!" is shown, the main window is asked to close (see admin_notice.h)
// and false is returned.
bool CheckUploadFile();

// The program's start: the work root (chosen when none is stored, as the
// configuration dialog chooses it), its two folders, the lock on it for the
// rest of the process (see work_root_lock.h: `when_busy` and `waiting` say
// what happens while another program holds it), then CheckUploadFile. False
// after the one message of the first step that failed.
bool PrepareInterviewStorage(WhenBusy when_busy = WhenBusy::kWait, const std::function<void()>& waiting = {});

}  // namespace px

#endif  // PXVIEW_SURVEY_UPLOAD_CHECK_H_
