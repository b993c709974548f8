#include "document/survey_dump.h"

#include <string>
#include <vector>

#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/text.h"
#include "survey/umfrage.h"

namespace px {
namespace {

std::string Quoted(const std::u16string& text) { return "\"" + Utf16ToUtf8(text) + "\""; }

std::string Names(const std::vector<std::u16string>& names) {
  std::string out;
  for (const std::u16string& name : names) out += (out.empty() ? "" : ",") + Utf16ToUtf8(name);
  return out;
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

std::string CommonPart(const CUmfrage& survey, const CItem& item) {
  std::string line = "kind=" + std::to_string(item.GetKind());
  line += " id=" + Utf16ToUtf8(item.GetId()) + " font=" + std::to_string(item.GetFontSize());
  line += " name=" + Quoted(item.GetName());
  if (!IsEditKind(item.GetKind())) line += " text=" + Quoted(item.GetText());  // a field shows its answer
  line += " jump=" + JumpTarget(survey, item);
  line += " hidden=" + std::to_string(item.IsHidden()) + " saved=" + std::to_string(item.IsSaved());
  if (!item.GetCondition().empty()) line += " condition=" + Quoted(item.GetCondition());
  return line;
}

std::string EditPart(const CItemEdit& edit) {
  std::string line = " numeric=" + std::to_string(edit.IsNumeric());
  if (edit.IsNumeric()) {
    line += " min=" + std::to_string(edit.GetMinMax().first) + " max=" + std::to_string(edit.GetMinMax().second);
  }
  line += " maxchar=" + std::to_string(edit.GetMaxChars()) + " duty=" + std::to_string(edit.GetDuty());
  if (edit.IsMultiLine()) line += " area=" + std::to_string(edit.GetColumns()) + "x" + std::to_string(edit.GetRows());
  return line;
}

void DumpChild(const CUmfrage& survey, CItem& item, const std::string& indent, std::string* out) {
  *out += indent + CommonPart(survey, item);
  const CItemEdit* attached = nullptr;
  if (IsChoiceKind(item.GetKind())) {
    const auto& choice = static_cast<const CItemChoice&>(item);
    *out += " min=" + std::to_string(choice.GetMinMax().first) + " max=" + std::to_string(choice.GetMinMax().second);
    if (item.GetKind() == kItemCheckbox) {
      *out += " removesel=" + std::to_string(static_cast<const CItemCheckbox&>(item).GetRemoveSelection());
    }
    attached = choice.GetEdit();
  } else if (IsEditKind(item.GetKind())) {
    *out += EditPart(static_cast<const CItemEdit&>(item));
  }
  *out += "\n";
  if (attached) {
    *out += indent + "  attached " + CommonPart(survey, *attached) + EditPart(*attached) + "\n";
  }
}

void DumpPage(const CUmfrage& survey, CItemPage& page, const std::string& head, std::string* out) {
  *out += head + " " + CommonPart(survey, page) + "\n";
  *out += "  flags noback=" + std::to_string(page.GetNoBack()) + " reset=" + std::to_string(page.GetReset()) +
          " rndrows=" + std::to_string(page.GetRandomRows());
  if (page.GetRandomRows()) *out += "/" + std::to_string(page.GetFixedCount());
  *out += "\n  lists rndblocks=" + Names(page.GetRandomBlocks()) + " hideitems=" + Names(page.GetHideItems()) +
          " showitems=" + Names(page.GetShowItems()) + "\n";
  *out += "  scripts this=" + Quoted(page.GetThisScript()) + " next=" + Quoted(page.GetNextScript()) +
          " set=" + Quoted(page.GetSetScript()) + " print=" + Quoted(page.GetPrintScript()) + "\n";
  if (page.GetKind() == kItemTable) {
    const auto& table = static_cast<const CItemTable&>(page);
    *out += "  grid " + std::to_string(table.GetRows()) + "x" + std::to_string(table.GetColumns()) +
            " head=" + std::to_string(table.GetHeaderRepeat()) + " width=" + std::to_string(table.GetColumnWidth()) +
            "\n";
  }
  for (int i = 0; i < page.GetChildCount(); ++i) DumpChild(survey, *page.GetItem(i, true), "  ", out);
}

}  // namespace

std::string DumpSurveyHead(const CUmfrage& survey) {
  return "survey " + Utf16ToUtf8(survey.GetCompanyId()) + " " + Utf16ToUtf8(survey.GetSurveyId()) + " " +
         Quoted(survey.GetName()) + " language=" + std::to_string(survey.GetLanguage()) + "\n";
}

std::string DumpPageLike(const CUmfrage& pages, CItemPage& page, bool in_page_list) {
  std::string out;
  DumpPage(pages, page, in_page_list ? "page " + std::to_string(page.GetNumber()) : "position", &out);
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
