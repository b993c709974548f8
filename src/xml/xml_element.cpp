#include "xml/xml_element.h"

#include "platform/strings.h"
#include "platform/text.h"

namespace px {

CXmlElement::CXmlElement(std::u16string name, CXmlElement* parent)
    : name_(std::move(name)), parent_(parent) {}

CXmlElement::~CXmlElement() {
  // Hand the descendants over to a flat list so a deep tree cannot exhaust the stack.
  std::vector<std::unique_ptr<CXmlElement>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<CXmlElement> element = std::move(pending.back());
    pending.pop_back();
    for (auto& child : element->children_) pending.push_back(std::move(child));
    element->children_.clear();
  }
}

CXmlElement* CXmlElement::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_[index].get();
}

CXmlElement* CXmlElement::FindChild(std::u16string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

const CNameValue* CXmlElement::GetAttribute(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  return &attributes_[index];
}

const CNameValue* CXmlElement::FindAttribute(std::u16string_view name) const {
  for (const auto& attribute : attributes_) {
    if (attribute.GetName() == name) return &attribute;
  }
  return nullptr;
}

namespace {

// Room for the first few entries at once: most elements of a project file
// have up to four attributes and a few children, and each growth is an
// allocation.
template <typename T>
void MakeRoom(std::vector<T>* list, size_t first) {
  if (list->capacity() == 0) list->reserve(first);
}

// The value `text` stands for once enclosing double quotes are dropped; false
// when it must not be stored (empty, or still holding a double quote).
bool StoredValue(std::u16string_view* text, bool* refused) {
  if (text->size() >= 2 && text->front() == u'"' && text->back() == u'"') *text = text->substr(1, text->size() - 2);
  // An empty value is never stored: the writer's quoted form of it would not read back.
  *refused = !text->empty() && text->find(u'"') != std::u16string_view::npos;
  return !text->empty() && !*refused;
}

}  // namespace

CXmlElement* CXmlElement::AddChild(std::u16string name) {
  if (!text_.empty()) return nullptr;
  MakeRoom(&children_, 3);
  children_.push_back(std::unique_ptr<CXmlElement>(new CXmlElement(std::move(name), this)));
  return children_.back().get();
}

bool CXmlElement::AddAttribute(std::u16string name, std::u16string_view text) {
  bool refused = false;
  if (StoredValue(&text, &refused)) {
    MakeRoom(&attributes_, 4);
    attributes_.push_back(CNameValue(std::move(name), std::u16string(text)));
  }
  return !refused;
}

bool CXmlElement::TakeAttribute(std::u16string name, std::u16string&& text) {
  std::u16string_view value(text);
  bool refused = false;
  if (!StoredValue(&value, &refused)) return !refused;
  if (value.size() != text.size()) text = std::u16string(value);  // the quotes went
  MakeRoom(&attributes_, 4);
  attributes_.push_back(CNameValue(std::move(name), std::move(text)));
  return true;
}

bool CXmlElement::AddAttribute(std::u16string name, int value) {
  return AddAttribute(std::move(name), Format(u"%i", value));
}

bool CXmlElement::TakeText(std::u16string&& text) {
  if (!children_.empty()) return false;
  const std::u16string_view kept = TrimView(text);
  const size_t begin = static_cast<size_t>(kept.data() - text.data());
  text.erase(begin + kept.size());
  text.erase(0, begin);
  text_ = std::move(text);
  return true;
}

bool CXmlElement::SetText(std::u16string_view text) {
  if (!children_.empty()) return false;
  text_ = Trim(text);
  return true;
}

}  // namespace px
