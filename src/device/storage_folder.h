// Whether a mounted folder is a storage card the work root may be put on,
// judged by the storage manager's profiles in the Registry service; where the
// host has no such profiles, every card the system mounted for the user is
// automatically mounted.
#ifndef PXVIEW_DEVICE_STORAGE_FOLDER_H_
#define PXVIEW_DEVICE_STORAGE_FOLDER_H_

#include <string>

namespace px {

inline constexpr char16_t kStorageProfilesKey[] = u"HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles";

enum StorageFolderClass {
  kStorageNone = 0,        // empty name, nothing of that name, or a file
  kStorageFolder = 1,      // a folder, or a mounted volume without a matching profile
  kStorageAutoMount = 2,   // a mounted volume whose profile has a number-typed "AutoMount"
  kStorageCard = 3,        // a mounted volume whose profile lacks it, or one named "Storage Card"
  kStorageHardDisk = 4,    // a mounted volume whose profile is named "IDE Hard Disk Drive"
};

// Classifies the folder named by `path`: the path is cut at its second
// separator ("\Storage Card\x" names "Storage Card") and stripped of every
// separator. A name counts as a mounted volume when a storage card of that
// name is mounted, and as a folder when it is a folder below the root.
int ClassifyStorageFolder(const std::u16string& path);

}  // namespace px

#endif  // PXVIEW_DEVICE_STORAGE_FOLDER_H_
