// A name with a text value: an attribute of an XML element, and also the value
// record of the upload file (one answer of one interview).
#ifndef PXVIEW_XML_NAME_VALUE_H_
#define PXVIEW_XML_NAME_VALUE_H_

#include <string>

namespace px {

class CNameValue {
 public:
  // `owner` is whoever holds the pair (the element of an attribute, the
  // participation of a value record); it is not owned and may be null.
  CNameValue(std::u16string name, std::u16string value, const void* owner = nullptr)
      : name_(std::move(name)), value_(std::move(value)), owner_(owner) {}

  const std::u16string& GetName() const { return name_; }
  const std::u16string& GetValue() const { return value_; }
  const void* GetOwner() const { return owner_; }

 private:
  std::u16string name_;
  std::u16string value_;
  const void* owner_;
};

}  // namespace px

#endif  // PXVIEW_XML_NAME_VALUE_H_
