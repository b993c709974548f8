#include "document/project_file_check.h"

#include <memory>

#include "document/survey_dump.h"
#include "items/item_page.h"
#include "platform/text.h"

namespace px {
namespace {

// The line of `text` where it first differs from `other` (without its LF).
std::string FirstDifferentLine(const std::string& text, const std::string& other) {
  size_t at = 0;
  while (at < text.size() && at < other.size() && text[at] == other[at]) ++at;
  size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
  start = start == std::string::npos || at == 0 ? 0 : start + 1;
  size_t end = text.find('\n', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The original's piece for the `index`th page of a list, or nothing.
std::string ExpectedPiece(const CUmfrage& original, bool in_page_list, int index) {
  const int count = in_page_list ? original.GetPageCount() : original.GetPositionFieldCount();
  if (index >= count) return {};
  CItemPage* page = in_page_list ? original.GetPage(index) : original.GetPositionField(index);
  return DumpPageLike(original, *page, in_page_list);
}

}  // namespace

void ProjectFileCheck::HeadRead() { Differs(DumpSurveyHead(copy), DumpSurveyHead(original_), &head_line_); }

void ProjectFileCheck::Differs(const std::string& copy_piece, const std::string& expected,
                               std::optional<std::string>* line) {
  if (!*line && copy_piece != expected) *line = FirstDifferentLine(copy_piece, expected);
}

void ProjectFileCheck::Keep(std::unique_ptr<CItemPage> page, bool in_page_list) {
  const int place = in_page_list ? pages_++ : positions_++;
  if (different_line_) return;  // later elements are read only to find one that does not load
  if (in_page_list) page->SetNumber(pages_);
  // The copy's jumps are named from the original's page list: the check
  // passes only when the copy's list has the same names and numbers.
  Differs(DumpPageLike(original_, *page, in_page_list), ExpectedPiece(original_, in_page_list, place),
          &different_line_);
}

bool ProjectFileCheck::Passed(const Status& read, const CXmlElement* root, std::u16string* problem) {
  if (!read.ok() || !root) {
    *problem = u"the file would not read back (a text too long for the reader, or a text holding \"]]>\")";
    return false;
  }
  std::u16string load_problem = u"its root element is not Parlomind";
  if (root->GetName() != u"Parlomind" || !Finish(*root, &load_problem)) {
    *problem = u"the file would not load: " + load_problem;
    return false;
  }
  // A page the copy lacks reads back as nothing where the original has it.
  Differs("", ExpectedPiece(original_, true, pages_), &different_line_);
  Differs("", ExpectedPiece(original_, false, positions_), &different_line_);
  // The head comes first in a dump, so a difference there is the first one.
  const std::optional<std::string>& line = head_line_ ? head_line_ : different_line_;
  if (line) {
    *problem = u"the file cannot hold a name or text of the survey as it is; it would read back as: " +
               Utf8ToUtf16(*line);
    return false;
  }
  return true;
}

}  // namespace px
