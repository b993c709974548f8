// One element of the program's XML tree: a name, an ordered list of attributes,
// and either child elements or a text content, never both. Elements belong to
// their document and last as long as its tree.
#ifndef PXVIEW_XML_XML_ELEMENT_H_
#define PXVIEW_XML_XML_ELEMENT_H_

#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "xml/name_value.h"

namespace px {

class CXmlDocument;
class XmlArena;

class CXmlElement {
 public:
  CXmlElement(const CXmlElement&) = delete;
  CXmlElement& operator=(const CXmlElement&) = delete;

  const std::u16string& GetName() const { return *name_; }
  // Empty when the element has children.
  const std::u16string& GetText() const { return text_; }
  // Null for the root.
  CXmlElement* GetParent() const { return parent_; }

  int GetChildCount() const { return static_cast<int>(children_.size()); }
  // Null for an index below 0 or at or beyond the count.
  CXmlElement* GetChild(int index) const;
  // First child with exactly this name (case-sensitive), or null.
  CXmlElement* FindChild(std::u16string_view name) const;

  int GetAttributeCount() const { return static_cast<int>(attributes_.size()); }
  // Attributes in the order added or read; null for an index out of range.
  // A pointer stays valid until the next attribute is added to this element.
  const CNameValue* GetAttribute(int index) const;
  // First attribute with exactly this name (case-sensitive), or null.
  const CNameValue* FindAttribute(std::u16string_view name) const;

  // Appends a child with this name and no text. Null when this element has text.
  CXmlElement* AddChild(std::u16string name);

  // Appends an attribute; an existing one of that name stays (duplicates are kept).
  // An empty text (also "" in quotes) stores nothing and returns true. A text
  // enclosed in double quotes loses them. A text that still holds a double quote
  // is refused: nothing stored, false.
  bool AddAttribute(std::u16string name, std::u16string_view text);
  // Appends the value in decimal ("%i"), also for 0. Always true.
  bool AddAttribute(std::u16string name, int value);

  // Stores the text without leading and trailing white space. False (nothing
  // stored) when the element has children.
  bool SetText(std::u16string_view text);

 private:
  friend class CXmlDocument;
  friend class XmlParser;  // hands complete children of a streamed element over and drops them
  // Elements live in their document's memory and are made and destroyed only
  // through these two.
  CXmlElement(const std::u16string& name, CXmlElement* parent, XmlArena* memory);
  ~CXmlElement() = default;
  static CXmlElement* Make(std::u16string name, CXmlElement* parent, XmlArena* memory);
  // Destroys `element` and its subtree, giving their memory back; any depth is
  // fine (no recursion). Null is fine.
  static void Destroy(CXmlElement* element);

  // AddAttribute for the parser, taking the text over when it is stored as it is.
  bool TakeAttribute(std::u16string name, std::u16string&& text);
  // SetText for the parser, trimming the text in place.
  bool TakeText(std::u16string&& text);

  const std::u16string* name_;  // kept by the document's arena
  std::u16string text_;
  CXmlElement* parent_;
  // By value: an attribute costs no allocation of its own. Adding one may move
  // the others, so pointers to them last only while the list does not grow.
  std::pmr::vector<CNameValue> attributes_;
  std::pmr::vector<CXmlElement*> children_;  // owned: made and destroyed through the above
};

}  // namespace px

#endif  // PXVIEW_XML_XML_ELEMENT_H_
