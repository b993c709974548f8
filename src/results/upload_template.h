// The built-in template of the upload file (271 bytes) and the values derived
// from it once: the two section headers and an UploadInfo that describes the
// template as if it were a file.
#ifndef PXVIEW_RESULTS_UPLOAD_TEMPLATE_H_
#define PXVIEW_RESULTS_UPLOAD_TEMPLATE_H_

#include <string>
#include <string_view>

#include "results/upload_info.h"

namespace px {

struct UploadTemplate {
  std::string_view text;         // the template, "%s" standing for the device identifier
  std::string_view value_header; // "SURVEY_VALUE_TABLE" up to the line end of its last "10"
  std::string_view time_header;  // "teilnahmezeit" of the time section up to its last "10"
  UploadInfo info;               // offsets within the template; counts and counter 0, no path
};

const UploadTemplate& GetUploadTemplate();

// The text of a new upload file: the template as a format with the device
// identifier (as a record field, never cut, each "'" doubled) for both "%s"
// ("%%" becomes "%").
std::u16string ExpandUploadTemplate(const std::u16string& device_id);

}  // namespace px

#endif  // PXVIEW_RESULTS_UPLOAD_TEMPLATE_H_
