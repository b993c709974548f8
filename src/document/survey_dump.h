// A structural dump of a loaded survey: one line per page, position field and
// item with everything a run depends on (names, numbers, kinds, texts,
// scripts, flags, lists, jump targets by page name, conditions, answer limits).
// Two surveys that run the same give the same dump; the conversion into a
// project file compares dumps to prove the file reads back into the same survey.
#ifndef PXVIEW_DOCUMENT_SURVEY_DUMP_H_
#define PXVIEW_DOCUMENT_SURVEY_DUMP_H_

#include <string>

namespace px {

class CUmfrage;

// UTF-8 text, lines ending in LF. Reads the items without running scripts or
// resolving names (no message is shown).
std::string DumpSurvey(const CUmfrage& survey);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_SURVEY_DUMP_H_
