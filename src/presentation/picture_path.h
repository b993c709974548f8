// Where a page's pictures lie: in a folder beside the survey file, named
// like it. For /surveys/Shop.csv and logo.jpg: /surveys/Shop/logo.jpg.
#ifndef PXVIEW_PRESENTATION_PICTURE_PATH_H_
#define PXVIEW_PRESENTATION_PICTURE_PATH_H_

#include <string>

namespace px {

// Every ".csv" and every ".PX" in `survey_path` (case as written) becomes a
// folder separator; `file_name` follows. Pictures stay inside that folder:
// empty when `file_name` is empty, absolute or has a ".." part (with "/" or
// "\" between parts), so a survey can show no file from elsewhere.
std::u16string PicturePath(const std::u16string& survey_path, const std::u16string& file_name);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_PICTURE_PATH_H_
