// A name with a text value: an attribute of an XML element. Whoever holds the
// pair (the element's attribute list) is its owner; the pair keeps no back pointer.
#ifndef PXVIEW_XML_NAME_VALUE_H_
#define PXVIEW_XML_NAME_VALUE_H_

#include <string>
#include <utility>

namespace px {

class CNameValue {
 public:
  CNameValue(std::u16string name, std::u16string value)
      : name_(std::move(name)), value_(std::move(value)) {}

  const std::u16string& GetName() const { return name_; }
  const std::u16string& GetValue() const { return value_; }

 private:
  std::u16string name_;
  std::u16string value_;
};

}  // namespace px

#endif  // PXVIEW_XML_NAME_VALUE_H_
