// The check, when the program makes its survey object, that interviews can
// be saved. The document runs it for its survey; surveys that tests and tools
// build in memory leave the upload file alone.
#ifndef PXVIEW_SURVEY_UPLOAD_CHECK_H_
#define PXVIEW_SURVEY_UPLOAD_CHECK_H_

namespace px {

// Opens the upload file, or creates a fresh one when it cannot be opened.
// When neither works the device cannot keep results: "Please notify the
// Admin!" is shown, the main window is asked to close (see admin_notice.h)
// and false is returned.
bool CheckUploadFile();

}  // namespace px

#endif  // PXVIEW_SURVEY_UPLOAD_CHECK_H_
