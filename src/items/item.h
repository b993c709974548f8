// CItem: the common base of every survey item (pages, questions, tables and
// what they show). The tree is survey -> page-like item -> child -> (for a
// choice only) its attached input field. Parents own children; back pointers
// (parent, survey) never own.
#ifndef PXVIEW_ITEMS_ITEM_H_
#define PXVIEW_ITEMS_ITEM_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace px {

class SurveyPages;
class CItemPage;
class CXmlElement;

// Item kinds; the numbers index per-kind counts and appear in stored files.
enum ItemKind : int {
  kItemPage = 1,
  kItemQuestion = 2,
  kItemTable = 3,
  kItemText = 4,
  kItemCheckbox = 5,
  kItemOption = 6,
  kItemEdit = 7,
  kItemImageName = 8,  // transient picture-name carrier, lives only while a page is built
  kItemVoice = 9,
  kItemTimer = 10,
  kItemImage = 11,
  kItemFoto = 12,
  kItemVideo = 13,
};
constexpr int kItemKindCount = 14;  // kinds 0..13; no item has kind 0

// The number value of a numeric input field with nothing entered.
constexpr int NONE_VALUE = static_cast<int>(0xEFFFFFFFu);

bool IsPageKind(int kind);    // 1..3
bool IsChoiceKind(int kind);  // checkbox or option
bool IsEditKind(int kind);    // 7, 9, 10, 12, 13
bool IsAnswerKind(int kind);  // choices and input fields: items whose answer is saved
// What a new item of `kind` starts with: text size 18 for page-like items and
// 14 for the rest; every item but a text line is saved with the answers.
int DefaultFontSize(int kind);
bool SavedByDefault(int kind);

// The project file's element name of `kind` ("page", "question", ...); empty
// for kind 8 and unknown kinds.
std::u16string ItemElementName(int kind);
// The kind an element name stands for (exact, case-sensitive); 0 when none.
int ItemKindFromElementName(const std::u16string& name);

class CItem;

// The order of siblings: ascending display order, for a stable sort (an item
// moves only before strictly greater ones). A display order that is not a
// number sorts as 0, so the order stays total.
bool DisplayOrderBefore(const CItem& a, const CItem& b);

// Stable sort of `items` by display order. They mostly come in order, which
// then costs a look at each and no buffer.
template <typename Item>
void SortByDisplayOrder(std::vector<std::unique_ptr<Item>>& items) {
  auto before = [](const auto& a, const auto& b) { return DisplayOrderBefore(*a, *b); };
  if (!std::is_sorted(items.begin(), items.end(), before)) std::stable_sort(items.begin(), items.end(), before);
}

class CItem {
 public:
  CItem(CItem* parent, int kind);
  virtual ~CItem();
  CItem(const CItem&) = delete;
  CItem& operator=(const CItem&) = delete;
  // Items live in the item pool (items/item_pool.h); a unique_ptr's delete
  // hands the slot back with the item's own size.
  static void* operator new(size_t bytes);
  static void operator delete(void* item, size_t bytes);

  // 0-based index into the survey's page list of the page to continue with,
  // -1 = none. A leaf resolves its next-page name once through the survey
  // (GetPagePerValuename warns when no page has it) and caches the index.
  virtual int GetNextIndex();

  // The project-file form. With `save` the item appends its element to
  // `element` (the parent element) and returns whether every write succeeded;
  // without it the item fills itself from `element` (its own) and returns
  // whether the required parts were there. An item without an element name
  // (the transient image-name item) cannot be saved.
  virtual bool Xml(CXmlElement* element, bool save);

  int GetKind() const { return kind_; }
  // Allowed changes only: page->question, question->table, edit->voice, foto,
  // video, and edit->timer (which also clears the hide flag).
  bool ChangeKind(int kind);

  double GetDisplayOrder() const { return display_order_; }
  void SetDisplayOrder(double order) { display_order_ = order; }
  CItem* GetParent() const { return parent_; }
  void SetParent(CItem* parent) { parent_ = parent; }
  // The nearest item up the parent chain (this one included) of kind 1..3.
  CItemPage* GetPageAncestor();

  const std::u16string& GetText() const { return text_; }
  void SetText(std::u16string text);  // stored trimmed
  // The text moved out, the item's left empty: for an item about to go.
  std::u16string TakeText() { return std::move(text_); }
  const std::u16string& GetName() const { return rare().name; }
  void SetName(std::u16string name);
  const std::u16string& GetId() const { return id_; }
  void SetId(const std::u16string& id) { id_ = id; }
  const std::u16string& GetCondition() const { return logic_part().condition; }
  void SetCondition(const std::u16string& script) { SetLogicPart(&LogicPart::condition, script); }
  const std::u16string& GetNextPageName() const { return logic_part().next_page_name; }
  void SetNextPageName(const std::u16string& name) { SetLogicPart(&LogicPart::next_page_name, name); }
  // The stored index as it is, without resolving the name.
  int GetStoredNextIndex() const { return next_page_index_; }
  void SetNextPageIndex(int index) { next_page_index_ = index; }
  int GetFontSize() const { return font_size_ != kFontSizeApart ? font_size_ : logic_part().font_size; }
  void SetFontSize(int size);
  bool IsHidden() const { return Flag(kHidden); }
  void SetHidden(bool hidden) { SetFlag(kHidden, hidden); }
  bool IsShown() const { return Flag(kShown); }
  void SetShown(bool shown) { SetFlag(kShown, shown); }
  bool IsSaved() const { return Flag(kSaved); }
  void SetSaved(bool saved) { SetFlag(kSaved, saved); }

  // Whether the item is hidden now: the hide flag, unless a survey is given
  // and the item has a condition; then hidden unless the condition returns
  // exactly 1. A failing condition shows "ERROR: CItem::GetHide" and falls
  // back to the hide flag.
  bool GetHide(SurveyPages* survey) const;

 protected:
  // The item's flags, in one byte: its own, and from kFirstOwnFlag on those
  // of the derived classes (a choice's selection, a field's options), which
  // so take no room of their own.
  enum Flags : uint8_t {
    kHidden = 1 << 0,
    kShown = 1 << 1,
    kSaved = 1 << 2,
    kFirstOwnFlag = 1 << 3,
  };
  bool Flag(uint8_t flag) const { return (flags_ & flag) != 0; }
  void SetFlag(uint8_t flag, bool on) { flags_ = static_cast<uint8_t>(on ? flags_ | flag : flags_ & ~flag); }

  // The cached next-page index, resolved from the name through `survey`: a
  // leaf keeps the named page's index, a page-like item its number (it keeps
  // its own target 1-based, as NEXTQ gives it).
  int ResolveNextIndex(SurveyPages* survey);
  // The element part every item shares: id, name, jump target (by page name
  // and as the stored number), condition, hide flag, and the saved flag and
  // text size where they differ from the kind's defaults.
  bool XmlCommon(CXmlElement* element, bool save);

 private:
  // What most items lack: a survey holds many unnamed option and text rows,
  // so these live apart and only the items that have one pay for them. Most
  // named items are pages; conditions and jumps by name, mostly from logic
  // files, are rarer still and live one step further, with a text size
  // beyond what the item holds itself (only a project file gives one).
  struct LogicPart {
    std::u16string condition;
    std::u16string next_page_name;
    int font_size = 0;
  };
  struct Rare {
    std::u16string name;
    std::unique_ptr<LogicPart> logic;
  };
  const Rare& rare() const;
  const LogicPart& logic_part() const;
  // Stores `value` in the logic part, which an empty value does not create.
  void SetLogicPart(std::u16string LogicPart::*field, const std::u16string& value);
  LogicPart& MutableLogicPart();

  // font_size_ holds this when the size lives in the logic part.
  static constexpr int16_t kFontSizeApart = INT16_MIN;

  CItem* parent_;
  double display_order_ = 0;
  std::u16string text_;
  std::u16string id_;
  std::unique_ptr<Rare> rare_;
  int next_page_index_ = -1;
  int16_t font_size_;
  uint8_t kind_;
  uint8_t flags_;
};

// A line of text on a page. Not saved with the answers.
class CItemText : public CItem {
 public:
  explicit CItemText(CItem* parent);
  // The copy a page makes of its own text when it absorbs the page before it
  // on the same screen: display order 0.1, id + "_cpy", no name or condition.
  CItemText(CItemPage* page, const CItem& source);
  bool Xml(CXmlElement* element, bool save) override;
};

// A picture; its text is the picture's path.
class CItemImage : public CItem {
 public:
  CItemImage(CItem* parent, const std::u16string& path);
  // The "img" element; loading fails without its "path" attribute.
  bool Xml(CXmlElement* element, bool save) override;
};

// Carries a picture's base name to the next child while a page is built.
class CItemImageName : public CItem {
 public:
  explicit CItemImageName(CItem* parent);
};

}  // namespace px

#endif  // PXVIEW_ITEMS_ITEM_H_
