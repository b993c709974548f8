// A structural dump of a loaded survey: one line per page, position field and
// item with everything a run depends on (names, numbers, kinds, texts,
// scripts, flags, lists, jump targets by page name, conditions, answer limits).
// Two surveys that run the same give the same dump; the conversion into a
// project file compares dumps to prove the file reads back into the same survey.
#ifndef PXVIEW_DOCUMENT_SURVEY_DUMP_H_
#define PXVIEW_DOCUMENT_SURVEY_DUMP_H_

#include <string>

namespace px {

class CItemPage;
class CUmfrage;

// UTF-8 text, lines ending in LF. Reads the items without running scripts or
// resolving names (no message is shown).
std::string DumpSurvey(const CUmfrage& survey);

// The dump in the pieces DumpSurvey joins: the survey's own line, then one
// piece per page of the page list (`in_page_list`, headed by its number)
// and per position field. A jump is named after the page it leads to in
// `pages`, which for a page of another survey must have that survey's page
// list (names and numbers).
std::string DumpSurveyHead(const CUmfrage& survey);
std::string DumpPageLike(const CUmfrage& pages, CItemPage& page, bool in_page_list);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_SURVEY_DUMP_H_
