#include "document/survey_dump.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/text.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// Appends every part to `out`: a dump is made of many short parts, and
// joining them first would make a string for each.
template <typename... Parts>
void Put(std::string* out, const Parts&... parts) {
  (out->append(std::string_view(parts)), ...);
}

void PutQuoted(std::string* out, const std::u16string& text) { Put(out, "\"", Utf16ToUtf8(text), "\""); }

// Comma separated; an empty name adds nothing, not even its comma.
void PutNames(std::string* out, const std::vector<std::u16string>& names) {
  const size_t start = out->size();
  for (const std::u16string& name : names) Put(out, out->size() == start ? "" : ",", Utf16ToUtf8(name));
}

// The page a jump leads to, by name: a name read from a project file as it
// is, else the stored target (a page-like item keeps a page number, a leaf an
// index). "-" for none, "#<number>" for a number no page has.
std::string JumpTarget(const CUmfrage& survey, const CItem& item) {
  if (item.GetStoredNextIndex() == -1) {
    return item.GetNextPageName().empty() ? "-" : Utf16ToUtf8(item.GetNextPageName());
  }
  if (item.GetKind() == kItemPage || item.GetStoredNextIndex() <= 0) return "-";
  // A leaf keeps an index: its page number is one more, which the largest
  // int does not have, so the number is formed as a wider integer.
  long long number = item.GetStoredNextIndex() + (IsPageKind(item.GetKind()) ? 0LL : 1LL);
  const CItemPage* page = IsPageKind(item.GetKind()) ? survey.GetPageByNumber(item.GetStoredNextIndex())
                                                     : survey.GetPage(item.GetStoredNextIndex());
  return page ? Utf16ToUtf8(page->GetName()) : "#" + std::to_string(number);
}

void PutCommonPart(std::string* out, const CUmfrage& survey, const CItem& item) {
  Put(out, "kind=", std::to_string(item.GetKind()), " id=", Utf16ToUtf8(item.GetId()),
      " font=", std::to_string(item.GetFontSize()), " name=");
  PutQuoted(out, item.GetName());
  if (!IsEditKind(item.GetKind())) {  // a field shows its answer
    Put(out, " text=");
    PutQuoted(out, item.GetText());
  }
  Put(out, " jump=", JumpTarget(survey, item), " hidden=", std::to_string(item.IsHidden()),
      " saved=", std::to_string(item.IsSaved()));
  if (!item.GetCondition().empty()) {
    Put(out, " condition=");
    PutQuoted(out, item.GetCondition());
  }
}

void PutEditPart(std::string* out, const CItemEdit& edit) {
  Put(out, " numeric=", std::to_string(edit.IsNumeric()));
  if (edit.IsNumeric()) {
    Put(out, " min=", std::to_string(edit.GetMinMax().first), " max=", std::to_string(edit.GetMinMax().second));
  }
  Put(out, " maxchar=", std::to_string(edit.GetMaxChars()), " duty=", std::to_string(edit.GetDuty()));
  if (edit.IsMultiLine()) {
    Put(out, " area=", std::to_string(edit.GetColumns()), "x", std::to_string(edit.GetRows()));
  }
}

void DumpChild(const CUmfrage& survey, CItem& item, std::string* out) {
  Put(out, "  ");
  PutCommonPart(out, survey, item);
  const CItemEdit* attached = nullptr;
  if (IsChoiceKind(item.GetKind())) {
    const auto& choice = static_cast<const CItemChoice&>(item);
    Put(out, " min=", std::to_string(choice.GetMinMax().first), " max=", std::to_string(choice.GetMinMax().second));
    if (item.GetKind() == kItemCheckbox) {
      Put(out, " removesel=", std::to_string(static_cast<const CItemCheckbox&>(item).GetRemoveSelection()));
    }
    attached = choice.GetEdit();
  } else if (IsEditKind(item.GetKind())) {
    PutEditPart(out, static_cast<const CItemEdit&>(item));
  }
  Put(out, "\n");
  if (attached) {
    Put(out, "    attached ");
    PutCommonPart(out, survey, *attached);
    PutEditPart(out, *attached);
    Put(out, "\n");
  }
}

void DumpPage(const CUmfrage& survey, CItemPage& page, std::string* out) {
  Put(out, " ");
  PutCommonPart(out, survey, page);
  Put(out, "\n  flags noback=", std::to_string(page.GetNoBack()), " reset=", std::to_string(page.GetReset()),
      " rndrows=", std::to_string(page.GetRandomRows()));
  if (page.GetRandomRows()) Put(out, "/", std::to_string(page.GetFixedCount()));
  const std::pair<const char*, const std::vector<std::u16string>*> lists[] = {
      {"\n  lists rndblocks=", &page.GetRandomBlocks()},
      {" hideitems=", &page.GetHideItems()},
      {" showitems=", &page.GetShowItems()}};
  for (const auto& [label, names] : lists) {
    Put(out, label);
    PutNames(out, *names);
  }
  const std::pair<const char*, const std::u16string*> scripts[] = {{"\n  scripts this=", &page.GetThisScript()},
                                                                   {" next=", &page.GetNextScript()},
                                                                   {" set=", &page.GetSetScript()},
                                                                   {" print=", &page.GetPrintScript()}};
  for (const auto& [label, script] : scripts) {
    Put(out, label);
    PutQuoted(out, *script);
  }
  Put(out, "\n");
  if (page.GetKind() == kItemTable) {
    const auto& table = static_cast<const CItemTable&>(page);
    Put(out, "  grid ", std::to_string(table.GetRows()), "x", std::to_string(table.GetColumns()),
        " head=", std::to_string(table.GetHeaderRepeat()), " width=", std::to_string(table.GetColumnWidth()), "\n");
  }
  for (int i = 0; i < page.GetChildCount(); ++i) DumpChild(survey, *page.GetItem(i, true), out);
}

}  // namespace

std::string DumpSurveyHead(const CUmfrage& survey) {
  std::string out;
  Put(&out, "survey ", Utf16ToUtf8(survey.GetCompanyId()), " ", Utf16ToUtf8(survey.GetSurveyId()), " ");
  PutQuoted(&out, survey.GetName());
  Put(&out, " language=", std::to_string(survey.GetLanguage()), "\n");
  return out;
}

std::string DumpPageLike(const CUmfrage& pages, CItemPage& page, bool in_page_list) {
  std::string out;
  if (in_page_list) {
    Put(&out, "page ", std::to_string(page.GetNumber()));
  } else {
    Put(&out, "position");
  }
  DumpPage(pages, page, &out);
  return out;
}

std::string DumpSurvey(const CUmfrage& survey) {
  std::string out = DumpSurveyHead(survey);
  for (int i = 0; i < survey.GetPageCount(); ++i) out += DumpPageLike(survey, *survey.GetPage(i), true);
  for (int i = 0; i < survey.GetPositionFieldCount(); ++i) {
    out += DumpPageLike(survey, *survey.GetPositionField(i), false);
  }
  return out;
}

}  // namespace px
