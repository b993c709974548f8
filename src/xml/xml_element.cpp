#include "xml/xml_element.h"

#include <charconv>
#include <iterator>
#include <new>

#include "platform/strings.h"
#include "xml/xml_arena.h"

namespace px {

CXmlElement::CXmlElement(const std::u16string& name, CXmlElement* parent, XmlArena* memory)
    : name_(&name), parent_(parent), attributes_(memory), children_(memory) {}

CXmlElement* CXmlElement::Make(std::u16string name, CXmlElement* parent, XmlArena* memory) {
  const std::u16string& kept = memory->Name(std::move(name));
  std::pmr::polymorphic_allocator<CXmlElement> allocator(memory);
  return new (allocator.allocate(1)) CXmlElement(kept, parent, memory);
}

void CXmlElement::Destroy(CXmlElement* element) {
  if (element == nullptr) return;
  std::pmr::polymorphic_allocator<CXmlElement> allocator(element->children_.get_allocator());
  // Depth first with the parent links as the stack, so a deep tree cannot
  // exhaust the real one: each element goes once its last child has gone.
  CXmlElement* const top = element;
  CXmlElement* current = element;
  for (;;) {
    if (!current->children_.empty()) {
      CXmlElement* child = current->children_.back();
      current->children_.pop_back();
      current = child;
      continue;
    }
    CXmlElement* parent = current->parent_;
    current->~CXmlElement();
    allocator.deallocate(current, 1);
    if (current == top) return;
    current = parent;
  }
}

CXmlElement* CXmlElement::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

CXmlElement* CXmlElement::FindChild(std::u16string_view name) const {
  for (CXmlElement* child : children_) {
    if (*child->name_ == name) return child;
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
template <typename List>
void MakeRoom(List* list, size_t first) {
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
  // Every element's lists use its document's arena (see Make).
  CXmlElement* child = Make(std::move(name), this, static_cast<XmlArena*>(children_.get_allocator().resource()));
  try {
    children_.push_back(child);
  } catch (...) {
    Destroy(child);  // out of memory: the child would be lost
    throw;
  }
  return child;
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
  // Decimal as "%i" gives it, without a formatter: a project file has one per item.
  char digits[16];
  char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return AddAttribute(std::move(name), std::u16string(std::begin(digits), end));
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

bool CXmlElement::SetText(std::u16string_view text) { return TakeText(std::u16string(text)); }

}  // namespace px
