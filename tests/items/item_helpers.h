// Builds small surveys in code for item tests.
#ifndef PXVIEW_TESTS_ITEMS_ITEM_HELPERS_H_
#define PXVIEW_TESTS_ITEMS_ITEM_HELPERS_H_

#include <memory>
#include <string>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/text.h"
#include "survey/umfrage.h"

namespace px {

// The survey owns the page, so the returned pointer is valid only while the page stays in it. The
// number is the page count after the insertion, 1 for the first page. The name is set first
// because SetNumber gives an unnamed page a name of its own.
template <typename Page>
Page* AddPage(CUmfrage& survey, const std::u16string& name) {
  auto page = std::make_unique<Page>(&survey);
  Page* raw = page.get();
  survey.pages().push_back(std::move(page));
  raw->SetName(name);
  raw->SetNumber(survey.GetPageCount());
  raw->SetId(u"N" + name);
  return raw;
}

// The page takes ownership; the kinds are recounted after each append, before the caller gets the
// child.
template <typename Child>
Child* AddChild(CItemPage* page, const std::u16string& name = u"") {
  auto child = std::make_unique<Child>(page);
  Child* raw = child.get();
  raw->SetName(name);
  page->AppendChild(std::move(child));
  page->CountKinds();
  return raw;
}

// A question with `count` options.
inline CItemQuestion* AddOptionQuestion(CUmfrage& survey, const std::u16string& name, int count) {
  CItemQuestion* question = AddPage<CItemQuestion>(survey, name);
  for (int i = 0; i < count; ++i) AddChild<CItemOption>(question);
  return question;
}

// A table of `rows` x `columns`: a text header row, then rows of a text label and options.
inline CItemTable* AddTable(CUmfrage& survey, const std::u16string& name, int rows, int columns) {
  CItemTable* table = AddPage<CItemTable>(survey, name);
  table->SetGrid(rows, columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Cells are appended row by row, at position r * columns + c. In a 3 x 3 table 0 to 2 are
      // the header, 3 and 6 the labels, and 4, 5, 7 and 8 the options.
      if (r == 0 || c == 0) {
        AddChild<CItemText>(table);
      } else {
        AddChild<CItemOption>(table);
      }
    }
  }
  return table;
}

// Reads the raw child, so withheld ones are reached too. The cast is unchecked: the position must
// hold an option or a checkbox.
inline CItemChoice* Choice(CItemPage* page, int position) {
  return static_cast<CItemChoice*>(page->GetItem(position, true));
}

}  // namespace px

#endif  // PXVIEW_TESTS_ITEMS_ITEM_HELPERS_H_
