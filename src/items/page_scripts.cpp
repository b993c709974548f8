// The four page scripts on the item side: storing them and evaluating the
// this, set and print scripts through the survey's script runner.
#include "items/item_page.h"
#include "platform/strings.h"
#include "platform/message.h"
#include "platform/text.h"
#include "items/survey_pages.h"

namespace px {
namespace {

// A "%d" or "%i" with flags, digits and l/h modifiers: the one conversion a
// print text takes. Its length from the '%', 0 for anything else.
size_t IntegerConversionLength(const std::u16string& text, size_t start) {
  PrintfConversion conversion = ParseConversion(text, start);
  bool integer = conversion.letter == u'd' || conversion.letter == u'i';
  bool written_out = conversion.width != PrintfConversion::kFromArgument &&
                     conversion.precision != PrintfConversion::kFromArgument &&
                     conversion.length.find_first_not_of("lh") == std::string::npos;
  return integer && written_out ? conversion.size : 0;
}

}  // namespace

std::u16string FormatPrintText(const std::u16string& text, int value) {
  std::u16string out;
  bool used = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == u'%') {
      out += u'%';
      ++i;
    } else if (size_t length = used ? 0 : IntegerConversionLength(text, i)) {
      out += Format(text.substr(i, length), value);
      used = true;
      i += length - 1;
    } else {
      out += u'%';
    }
  }
  return out.size() > kMaxFormattedLength ? out.substr(0, kMaxFormattedLength) : out;
}

void CItemPage::SetPrintScript(const std::u16string& script) { SetScript(&Logic::print_script, Trim(script)); }
void CItemPage::SetSetScript(const std::u16string& script) { SetScript(&Logic::set_script, Trim(script)); }
void CItemPage::SetThisScript(const std::u16string& script) { SetScript(&Logic::this_script, Trim(script)); }

bool CItemPage::RunPageScript(const std::u16string& script, int* result) {
  return survey_ && survey_->RunScript(script, result);
}

bool CItemPage::ThisScriptShows() {
  if (GetThisScript().empty()) return true;
  int result = 0;
  if (!RunPageScript(GetThisScript(), &result)) {
    ShowMessage(u"ERROR: Syntax thisQ");
    return true;
  }
  return result == 1;
}

void CItemPage::RunSetScript() {
  int result = 0;
  if (!GetSetScript().empty() && !RunPageScript(GetSetScript(), &result)) {
    ShowMessage(u"ERROR: Syntax setBefore");
  }
}

std::u16string CItemPage::GetDisplayText() {
  if (GetPrintScript().empty()) return GetText();
  int result = 0;
  if (!RunPageScript(GetPrintScript(), &result)) {
    ShowMessage(u"ERROR: Syntax Print");
    return GetText();
  }
  return FormatPrintText(GetText(), result);
}

}  // namespace px
