/*
 * Builds a small survey in memory and checks which answers become name=value records, and in what
 * order. Add and AttachEdit fill three pages, the history names two of them as visited, and
 * CollectValueRecords turns these and two extra pairs into records, which are compared as one
 * list.
 */
#include "document/collect_values.h"

#include <gtest/gtest.h>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/text.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// The page owns the item after the move, so the returned pointer is valid only while the page
// keeps it. Inserting at the child count appends, so call order is position order.
template <typename T>
T* Add(CItemPage* page, const std::u16string& id) {
  auto item = std::make_unique<T>(page);
  T* raw = item.get();
  raw->SetId(id);
  page->InsertChild(page->GetChildCount(), std::move(item));
  return raw;
}

CItemEdit* AttachEdit(CItemChoice* choice, const std::u16string& id, const std::u16string& text) {
  auto edit = std::make_unique<CItemEdit>(choice);
  edit->SetId(id);
  edit->SetMaxChars(100);
  edit->SetTextValue(text);
  CItemEdit* raw = edit.get();
  choice->SetEdit(std::move(edit));
  return raw;
}

TEST(CollectValueRecords, WalksVisitedQuestionPagesInHistoryOrderThenPositions) {
  CUmfrage survey;
  auto text_page = std::make_unique<CItemPage>(&survey);
  Add<CItemEdit>(text_page.get(), u"1")->SetTextValue(u"ignored on a plain page");
  auto question = std::make_unique<CItemQuestion>(&survey);
  CItemCheckbox* brand = Add<CItemCheckbox>(question.get(), u"10");
  brand->SetSelected(true);
  AttachEdit(brand, u"11", u"other brand");
  CItemCheckbox* unselected = Add<CItemCheckbox>(question.get(), u"12");
  // The unselected checkbox gives no record, but its edit does, without the outer blanks: 13=kept.
  AttachEdit(unselected, u"13", u"  kept  ");
  CItemEdit* age = Add<CItemEdit>(question.get(), u"14");
  age->SetNumeric(true);
  age->SetMinMax(1, 10);
  age->SetNumberValue(10);
  CItemCheckbox* not_saved = Add<CItemCheckbox>(question.get(), u"15");
  not_saved->SetSelected(true);
  not_saved->SetSaved(false);
  auto unvisited = std::make_unique<CItemQuestion>(&survey);
  Add<CItemOption>(unvisited.get(), u"20")->SetSelected(true);

  survey.pages().push_back(std::move(text_page));
  survey.pages().push_back(std::move(question));
  survey.pages().push_back(std::move(unvisited));
  // Indexes into pages(): page 2 is left out, so option 20 gives nothing although it is selected.
  survey.history() = {0, 1};

  std::vector<std::string> lines;
  // The extra pairs follow the answers, and lon is dropped because its value is empty.
  for (const CNameValue& r : CollectValueRecords(survey, {{u"lat", u"48.1"}, {u"lon", u""}})) {
    lines.push_back(Utf16ToUtf8(r.GetName() + u"=" + r.GetValue()));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"10=1", "11=other brand", "13=kept", "14=10", "lat=48.1"}));
}

}  // namespace
}  // namespace px
