// The folders below the work root: the work folder "PX_WORK" (media files, the
// upload file's backup) and the upload folder "dont_delete" (the upload file,
// and in "paradata" the logs of how each interview went).
#ifndef PXVIEW_DEVICE_WORK_FOLDERS_H_
#define PXVIEW_DEVICE_WORK_FOLDERS_H_

#include <string>

namespace px {

inline constexpr char16_t kWorkFolderName[] = u"PX_WORK";
inline constexpr char16_t kUploadFolderName[] = u"dont_delete";
inline constexpr char16_t kUploadFileName[] = u"upload.txt";

// Each result ends in a separator; a root given without one gets one.
std::u16string WorkFolderPath(const std::u16string& work_root);
std::u16string UploadFolderPath(const std::u16string& work_root);
std::u16string UploadFilePath(const std::u16string& work_root);
std::u16string ParadataFolderPath(const std::u16string& work_root);

}  // namespace px

#endif  // PXVIEW_DEVICE_WORK_FOLDERS_H_
