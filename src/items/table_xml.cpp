// The project-file form of tables: the question's page part, one "tr"
// element per row holding that row's cells, and the grid's attributes.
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
    // A minimum: a screen whose own default is wider keeps its default.
    if (const CNameValue* width = element->FindAttribute(u"colwidth")) RaiseColumnWidth(ParseInt(width->GetValue()));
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
  // Every `columns_` cells start a row; counting cells, not multiplying rows
  // by columns, cannot overflow whatever the grid's size.
  CXmlElement* tr = nullptr;
  for (int i = 0; ok && columns_ > 0 && i < GetChildCount(); ++i) {
    if (i % columns_ == 0) tr = own->AddChild(u"tr");
    ok = tr && GetItem(i, true)->Xml(tr, true);
  }
  ok = ok && own->AddAttribute(u"col", columns_);
  if (ok && header_repeat_ != 0) ok = own->AddAttribute(u"head", header_repeat_);
  if (ok && column_width_ != DefaultColumnWidth()) ok = own->AddAttribute(u"colwidth", column_width_);
  return ok;
}

}  // namespace px
