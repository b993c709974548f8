// The page flow as a Graphviz DOT graph, optionally with the counts of a
// random walk over the survey.
#ifndef PXVIEW_DOCUMENT_PAGE_FLOW_DOT_H_
#define PXVIEW_DOCUMENT_PAGE_FLOW_DOT_H_

#include <string>

#include "document/page_flow.h"
#include "document/survey_walk.h"

namespace px {

// `text` as a quoted DOT string in UTF-8: `"` and `\` escaped, line breaks
// and other control characters written as blanks, so an outside name can
// never end the string or the statement.
std::string DotString(const std::u16string& text);

// One digraph: a box per page labelled "<number> <name>" in page order
// (hidden pages dashed, pages with a this script dotted), the end and, when a
// script computes its target, a "computed" node, a cluster per random block.
// The default route is plain, stored jump targets bold, script jumps dashed.
// With `walk`, each route carries the number of moves taken along it, moves
// no route explains are added in grey, and pages the walk never reached are
// filled red with "never reached" under the name.
std::string PageFlowDot(const PageFlow& flow, const WalkReport* walk);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_PAGE_FLOW_DOT_H_
