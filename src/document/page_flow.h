// The page flow of a loaded survey as a graph: the pages in list order, the
// routes between them (the following page, stored jump targets, jumps read
// from next scripts) and the random blocks. Read without running anything,
// for authors who want to see where an interview can go.
#ifndef PXVIEW_DOCUMENT_PAGE_FLOW_H_
#define PXVIEW_DOCUMENT_PAGE_FLOW_H_

#include <string>
#include <vector>

namespace px {

class CUmfrage;

// Edge ends beside the page indexes.
constexpr int kFlowEnd = -1;       // the interview is over
constexpr int kFlowComputed = -2;  // a target only known at run time

struct FlowPage {
  std::u16string name;
  int number = 0;
  bool hidden = false;       // passed through, never shown
  bool conditional = false;  // a this script decides whether it shows
};

struct FlowEdge {
  enum Kind { kDefault, kTarget, kScript };
  int from = 0;  // page index
  int to = 0;    // page index, kFlowEnd or kFlowComputed
  Kind kind = kDefault;
  bool operator==(const FlowEdge& other) const {
    return from == other.from && to == other.to && kind == other.kind;
  }
};

struct PageFlow {
  std::vector<FlowPage> pages;
  std::vector<FlowEdge> edges;               // no edge twice
  std::vector<std::vector<int>> random_blocks;  // page indexes of each block; a page in one only
};

// What a next script can return, read from its text: page names given to
// GetPageNr('X') or GetPageNr("X"), numbers after `return`, and whether some
// return gives anything else (a target computed at run time).
struct ScriptJumps {
  std::vector<std::u16string> names;
  std::vector<int> numbers;
  bool computed = false;
};
ScriptJumps ReadScriptJumps(const std::u16string& script);

// The flow of `survey` as loaded (random blocks not yet drawn). Page names
// are matched exactly, the first page of a name wins, as navigation does;
// a name no page has draws no edge.
PageFlow ReadPageFlow(const CUmfrage& survey);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_PAGE_FLOW_H_
