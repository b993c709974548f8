// Words for the reasons a script fails, for reports read by survey authors.
#ifndef PXVIEW_SCRIPT_SCRIPT_STATUS_H_
#define PXVIEW_SCRIPT_SCRIPT_STATUS_H_

namespace px {

// A short English name of a ScriptStatus ("syntax", "division by zero", ...);
// numbers that name no status read "unknown".
const char* ScriptStatusName(int status);

}  // namespace px

#endif  // PXVIEW_SCRIPT_SCRIPT_STATUS_H_
