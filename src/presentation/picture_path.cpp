#include "presentation/picture_path.h"

#include "platform/strings.h"

namespace px {
namespace {

bool StaysInsideFolder(const std::u16string& file_name) {
  if (file_name.empty() || file_name[0] == u'/' || file_name[0] == u'\\') return false;
  for (size_t start = 0; start <= file_name.size();) {
    size_t end = file_name.find_first_of(u"/\\", start);
    if (end == std::u16string::npos) end = file_name.size();
    if (file_name.compare(start, end - start, u"..") == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::u16string PicturePath(const std::u16string& survey_path, const std::u16string& file_name) {
  if (!StaysInsideFolder(file_name)) return {};
  std::u16string path = survey_path;
  ReplaceAll(path, u".csv", u"/");
  ReplaceAll(path, u".PX", u"/");
  return path + file_name;
}

}  // namespace px
