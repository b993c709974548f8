// CItemPage: a page-like item (text page, and the base of questions and
// tables). It owns its children in display order and carries the page's
// lists, flags and scripts.
//
// Its parts live in one file each: item_page.cpp (children, lists, flags),
// item_visibility.cpp (which children show), item_check.cpp (answer checks),
// page_scripts.cpp (the page scripts) and page_xml.cpp (the project-file
// form).
#ifndef PXVIEW_ITEMS_ITEM_PAGE_H_
#define PXVIEW_ITEMS_ITEM_PAGE_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "items/item.h"

namespace px {


// Appends the comma-separated names of `text` (SPACE characters removed) to
// `list`: a piece between two commas is appended even when empty, an empty
// last piece is not. Returns the list's length afterwards.
int AppendPageNames(std::vector<std::u16string>& list, const std::u16string& text);

// `text` as a format with one integer: the first %d or %i conversion (flags,
// width and precision allowed) receives `value`, "%%" gives "%", every other
// "%" sequence is copied unchanged.
std::u16string FormatPrintText(const std::u16string& text, int value);

// A new text line, checkbox, option or input field (the kinds a table cell
// may be) under `parent`; null for other kinds.
std::unique_ptr<CItem> NewCellItem(int kind, CItemPage* parent);

class CItemPage : public CItem {
 public:
  explicit CItemPage(SurveyPages* survey);
  ~CItemPage() override;

  int GetNextIndex() override;  // a text page never jumps: -1
  // A "page" or "question" element (after the kind): common part, page part,
  // then the children. A text page keeps its text and picture children too.
  bool Xml(CXmlElement* element, bool save) override;
  // Answer check; 0 = complete, else the code whose UI text is 1800 + code.
  virtual int Check();

  SurveyPages* GetSurvey() const { return survey_; }
  int GetNumber() const { return number_; }
  // number = n; an unnamed page becomes "Q<n>".
  void SetNumber(int n);

  // Children ----------------------------------------------------------------
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  // The child at `position`, null beyond the end. Without `raw` the page's
  // hide-items or show-items list may withhold it (and deselect it).
  CItem* GetItem(int position, bool raw = false);
  // The n-th child (from 0) of `kind`, by the counts of the last CountKinds.
  CItem* GetNthOfKind(int kind, int n) const;
  int GetKindCount(int kind) const;
  // The first child whose non-empty name equals `name` trimmed.
  CItem* FindItemByName(const std::u16string& name) const;
  void AppendChild(std::unique_ptr<CItem> child);
  // Room for `count` children in all, so that building a page grows its list once.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  void InsertChild(int position, std::unique_ptr<CItem> child);
  void DeleteChild(int position);
  // Stable sort by display order: a child moves only before strictly greater ones.
  void SortChildren();
  // Deletes every child, zeroes the counts and empties the random blocks.
  void ClearChildren();
  void CountKinds();
  // Unshown choices lose their selection; unshown input fields (kind 7) their
  // answer, but for the hidden fields a stopwatch keeps its times in.
  void ClearUnshownAnswers();

  // Flags ------------------------------------------------------------------
  bool ContinuesPreviousScreen() const { return continues_screen_; }
  void SetContinuesPreviousScreen(bool on) { continues_screen_ = on; }
  bool GetNoBack() const { return no_back_; }
  void SetNoBack(bool on) { no_back_ = on; }
  bool GetReset() const { return reset_; }
  void SetReset(bool on) { reset_ = on; }
  bool GetRandomRows() const { return row_order().random; }
  int GetFixedCount() const { return row_order().fixed_count; }
  void SetRandomRows(bool on, int fixed_count);
  // The random row order the page was last laid out in (empty: none drawn
  // for this visit). The journal keeps it for the page on screen.
  const std::vector<int>& GetShownRowOrder() const { return row_order().shown; }
  void SetShownRowOrder(std::vector<int> order) { SetRowOrder(std::move(order), false); }
  // A continued interview: the next layout shows the rows in `order`, as
  // before the break, instead of drawing them anew.
  void KeepShownRowOrder(std::vector<int> order) { SetRowOrder(std::move(order), true); }
  bool KeepsShownRowOrder() const { return row_order().keeps; }

  // Lists of page names ------------------------------------------------------
  const std::vector<std::u16string>& GetHideItems() const { return logic().hide_items; }
  const std::vector<std::u16string>& GetShowItems() const { return logic().show_items; }
  const std::vector<std::u16string>& GetRandomBlocks() const { return logic().random_blocks; }
  int GetRandomBlockCount() const { return static_cast<int>(logic().random_blocks.size()); }
  const std::u16string* GetRandomBlock(int i) const;  // null beyond the end
  void AddRandomBlocks(const std::u16string& names) { AppendPageNames(MutableLogic().random_blocks, names); }

  // Page operations of the item commands; each returns whether it succeeded.
  // The two lists fail when a listed page does not exist (after the page
  // lookup's message) or does not match this page's answers.
  bool SetHideItems(const std::u16string& names);
  bool SetShowItems(const std::u16string& names);
  bool SetHideItem(const std::u16string& argument);
  bool HideRow(const std::u16string& argument);
  bool NoSaveRow(const std::u16string& argument);
  bool HideInputField(int n);
  bool RemoveSelection(const std::u16string& name);
  bool SetItemCondition(const std::u16string& argument, const std::u16string& script);

  // Page scripts -------------------------------------------------------------
  const std::u16string& GetNextScript() const { return logic().next_script; }
  void SetNextScript(const std::u16string& script) { SetScript(&Logic::next_script, script); }
  const std::u16string& GetPrintScript() const { return logic().print_script; }
  void SetPrintScript(const std::u16string& script);
  const std::u16string& GetSetScript() const { return logic().set_script; }
  void SetSetScript(const std::u16string& script);
  const std::u16string& GetThisScript() const { return logic().this_script; }
  void SetThisScript(const std::u16string& script);
  // Whether the this script lets the page show (empty or result 1); a failing
  // script shows "ERROR: Syntax thisQ" and the page.
  bool ThisScriptShows();
  // Runs the set script for its effects; failure shows "ERROR: Syntax setBefore".
  void RunSetScript();
  // The heading: the text, formatted with the print script's result when
  // there is one (failure shows "ERROR: Syntax Print" and the plain text).
  std::u16string GetDisplayText();

 protected:
  // The page part of the element (heading, flags, lists, scripts). A question
  // with a jump target and no next script is written with a next script that
  // returns the target's number, marked as generated: the page itself stays
  // as it is, and reading skips the marked script.
  bool XmlPage(CXmlElement* element, bool save);
  // Saves every child into `element`, or loads the children of `element`
  // (text, choices, input and media fields, pictures; others are passed over).
  bool XmlChildren(CXmlElement* element, bool save);

  // The number of choices the hide/show lists of this page correspond to.
  virtual int OwnChoiceCount() const { return 0; }
  // The position in a listed page that corresponds to child `position`
  // (-1 = none); a table maps a cell to its data row.
  virtual int CorrespondingPosition(int position) const { return position; }
  // Whether the show-items rule covers a child of `kind`.
  virtual bool ShowRuleCovers(int kind) const { return IsChoiceKind(kind); }

  std::vector<std::unique_ptr<CItem>>& children() { return children_; }

 private:
  bool CheckListedPages(const std::vector<std::u16string>& list, bool hide,
                        const std::u16string& argument);
  CItem* ApplyHideItems(int position, CItem* child);
  CItem* ApplyShowItems(int position, CItem* child);
  // The n-th option, else checkbox, else input field; null when none.
  CItem* NthAnswer(int n) const;
  bool RunPageScript(const std::u16string& script, int* result);

  // The page-name lists and scripts of the logic file, which few of a
  // survey's pages carry: they live apart, made by the first one set.
  struct Logic {
    std::vector<std::u16string> random_blocks;
    std::vector<std::u16string> hide_items;
    std::vector<std::u16string> show_items;
    std::u16string next_script;
    std::u16string print_script;
    std::u16string set_script;
    std::u16string this_script;
    bool empty() const;
  };
  const Logic& logic() const;
  Logic& MutableLogic();
  // Stores `script`, which when empty makes no logic part.
  void SetScript(std::u16string Logic::*field, const std::u16string& script);

  // The random row order, which only tables with random rows use: it lives
  // apart, made by the first setting that differs from none.
  struct RowOrder {
    bool random = false;
    int fixed_count = 0;
    std::vector<int> shown;
    bool keeps = false;
  };
  const RowOrder& row_order() const;
  RowOrder& MutableRowOrder();
  void SetRowOrder(std::vector<int> order, bool keeps);

  std::vector<std::unique_ptr<CItem>> children_;
  int counts_[kItemKindCount] = {};
  int number_ = 0;
  bool continues_screen_ = false;
  bool no_back_ = false;
  bool reset_ = false;
  SurveyPages* survey_;
  std::unique_ptr<RowOrder> row_order_;
  std::unique_ptr<Logic> logic_;
};

class CItemQuestion : public CItemPage {
 public:
  explicit CItemQuestion(SurveyPages* survey);
  // When the answers check out, the first selected option's jump; otherwise
  // the question's own (1-based NEXTQ) target as an index.
  int GetNextIndex() override;
  int Check() override;

 protected:
  int OwnChoiceCount() const override;
};

}  // namespace px

#endif  // PXVIEW_ITEMS_ITEM_PAGE_H_
