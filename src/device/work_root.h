// The work root: chosen once, when the configuration dialog finds none stored,
// preferring an automatically mounted storage card over the documents folder.
#ifndef PXVIEW_DEVICE_WORK_ROOT_H_
#define PXVIEW_DEVICE_WORK_ROOT_H_

#include <string>

namespace px {

// The stored work root, or (when none is stored) the mount folder of the first
// storage card that classifies as automatically mounted, else the documents
// folder; a chosen root is stored. Ends in a separator. A stored root is never
// re-examined, even when its card is gone.
std::u16string ChooseWorkRoot();

// Creates work root + "dont_delete/", then work root + "PX_WORK/"; existing
// folders are fine. On a failure shows "Please notify the Admin!", requests
// the main window to close and returns false.
bool CreateWorkFolders(const std::u16string& work_root);

}  // namespace px

#endif  // PXVIEW_DEVICE_WORK_ROOT_H_
