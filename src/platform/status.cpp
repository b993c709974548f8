#include "platform/status.h"

#include "platform/text.h"

namespace px {

Status Status::Error(std::u16string what, std::u16string file, int line, std::u16string field) {
  Status status;
  status.failed_ = true;
  status.what_ = std::move(what);
  status.file_ = std::move(file);
  status.line_ = line;
  status.field_ = std::move(field);
  return status;
}

Status Status::AtByte(long long offset) const {
  Status status = *this;
  status.byte_ = offset;
  return status;
}

Status Status::InFile(std::u16string file) const {
  Status status = *this;
  status.file_ = std::move(file);
  return status;
}

std::u16string Status::ToText() const {
  if (ok()) return {};
  std::u16string where = file_;
  auto add = [&where](const std::u16string& part) {
    if (!where.empty()) where += u", ";
    where += part;
  };
  const std::u16string byte = u"byte " + Utf8ToUtf16(std::to_string(byte_));
  if (line_ > 0) add(u"line " + Utf8ToUtf16(std::to_string(line_)) + (byte_ >= 0 ? u" (" + byte + u")" : u""));
  if (line_ <= 0 && byte_ >= 0) add(byte);
  if (!field_.empty()) add(field_);
  return where.empty() ? what_ : where + u": " + what_;
}

}  // namespace px
