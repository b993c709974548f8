// Answer choices: checkboxes (multiple choice) and options (single choice).
// A choice may own one attached free-text field.
#ifndef PXVIEW_ITEMS_ITEM_CHOICE_H_
#define PXVIEW_ITEMS_ITEM_CHOICE_H_

#include <memory>
#include <utility>

#include "items/item.h"
#include "items/item_edit.h"

namespace px {

class CItemChoice : public CItem {
 public:
  CItemChoice(CItem* parent, int kind) : CItem(parent, kind) {}

  bool IsSelected() const { return Flag(kSelected); }
  void SetSelected(bool selected) { SetFlag(kSelected, selected); }
  // Least and greatest number of selected choices of this kind on the page.
  std::pair<int, int> GetMinMax() const { return {minimum_, maximum_}; }
  void SetMinMax(int minimum, int maximum) { minimum_ = minimum, maximum_ = maximum; }
  CItemEdit* GetEdit() const { return edit_.get(); }
  void SetEdit(std::unique_ptr<CItemEdit> edit) { edit_ = std::move(edit); }

 protected:
  static constexpr uint8_t kSelected = kFirstOwnFlag;
  static constexpr uint8_t kFirstChoiceFlag = kFirstOwnFlag << 1;

  // The part checkboxes and options share: common part, "text" child, "min",
  // "max" and the attached input field as an "edit" child.
  bool XmlChoice(CXmlElement* element, bool save);

 private:
  int minimum_ = -1;
  int maximum_ = 0;
  std::unique_ptr<CItemEdit> edit_;
};

class CItemCheckbox : public CItemChoice {
 public:
  explicit CItemCheckbox(CItem* parent) : CItemChoice(parent, kItemCheckbox) {}
  // Whether selecting this box clears the page's other boxes (the view applies it).
  bool GetRemoveSelection() const { return Flag(kRemoveSelection); }
  void SetRemoveSelection(bool on) { SetFlag(kRemoveSelection, on); }
  bool Xml(CXmlElement* element, bool save) override;

 private:
  static constexpr uint8_t kRemoveSelection = kFirstChoiceFlag;
};

class CItemOption : public CItemChoice {
 public:
  explicit CItemOption(CItem* parent) : CItemChoice(parent, kItemOption) {}
  bool Xml(CXmlElement* element, bool save) override;
};

// The item as a choice; null when it is neither a checkbox nor an option.
inline CItemChoice* AsChoice(CItem* item) {
  return item && IsChoiceKind(item->GetKind()) ? static_cast<CItemChoice*>(item) : nullptr;
}

}  // namespace px

#endif  // PXVIEW_ITEMS_ITEM_CHOICE_H_
