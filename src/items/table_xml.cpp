// The project-file form of tables: the question's page part and one "tr"
// element per row holding that row's cells.
#include <memory>

#include "items/item_table.h"
#include "platform/strings.h"
#include "xml/xml_element.h"

namespace px {

bool CItemTable::Xml(CXmlElement* element, bool save) {
  if (!save) {
    const CNameValue* columns = element->FindAttribute(u"col");
    if (!columns) return false;
    columns_ = ParseInt(columns->GetValue());
    rows_ = 0;
    if (const CNameValue* head = element->FindAttribute(u"head")) header_repeat_ = ParseInt(head->GetValue());
    XmlCommon(element, false);
    XmlPage(element, false);
    bool ok = true;
    for (int i = 0; ok && i < element->GetChildCount(); ++i) {
      CXmlElement* child = element->GetChild(i);
      if (child->GetName() == u"query") {
        SetText(child->GetText());
      } else if (child->GetName() == u"tr") {
        ++rows_;
        ok = child->GetChildCount() == columns_;
        for (int c = 0; ok && c < child->GetChildCount(); ++c) {
          CXmlElement* cell_element = child->GetChild(c);
          std::unique_ptr<CItem> cell = NewCellItem(ItemKindFromElementName(cell_element->GetName()), this);
          ok = cell && cell->Xml(cell_element, false);
          if (ok) children().push_back(std::move(cell));
        }
      }
    }
    CountKinds();
    return ok;
  }
  CXmlElement* own = element->AddChild(u"table");
  if (!own) return false;
  bool ok = XmlCommon(own, true);
  ok = XmlPage(own, true) && ok;
  int count = GetChildCount();
  for (int row = 0; ok && columns_ > 0 && row * columns_ < count; ++row) {
    CXmlElement* tr = own->AddChild(u"tr");
    ok = tr != nullptr;
    for (int column = 0; ok && column < columns_ && row * columns_ + column < count; ++column) {
      ok = GetItem(row * columns_ + column, true)->Xml(tr, true);
    }
  }
  ok = ok && own->AddAttribute(u"col", columns_);
  if (ok && header_repeat_ != 0) ok = own->AddAttribute(u"head", header_repeat_);
  return ok;
}

}  // namespace px
