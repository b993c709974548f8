#include "presentation/picture_path.h"

namespace px {
namespace {

void ReplaceAll(std::u16string& text, const std::u16string& what, const std::u16string& with) {
  for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

std::u16string PicturePath(const std::u16string& survey_path, const std::u16string& file_name) {
  std::u16string path = survey_path;
  ReplaceAll(path, u".csv", u"/");
  ReplaceAll(path, u".PX", u"/");
  return path + file_name;
}

}  // namespace px
