/*
 * Joins the paths below the work root as plain text; the disk is not touched, so a returned path
 * does not mean that the folder exists.
 */
#include "device/work_folders.h"

namespace px {
namespace {

// "/a" and "/a/" both give "/a/PX_WORK/". An empty root gets no separator, so the result stays
// relative.
std::u16string Folder(const std::u16string& work_root, const char16_t* name) {
  std::u16string path = work_root;
  if (!path.empty() && path.back() != u'/') path += u'/';
  return path + name + u'/';
}

}  // namespace

std::u16string WorkFolderPath(const std::u16string& work_root) { return Folder(work_root, kWorkFolderName); }

std::u16string UploadFolderPath(const std::u16string& work_root) { return Folder(work_root, kUploadFolderName); }

std::u16string UploadFilePath(const std::u16string& work_root) {
  return UploadFolderPath(work_root) + kUploadFileName;
}

std::u16string ParadataFolderPath(const std::u16string& work_root) {
  return UploadFolderPath(work_root) + u"paradata/";
}

}  // namespace px
