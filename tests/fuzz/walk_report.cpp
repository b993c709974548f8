// The reader of `pxsurvey walk` reports that `pxsurvey graph --walk` uses: a
// report it accepts is written again and must read back, and its counts are
// drawn over a page flow of its own pages.
#include <cstdlib>
#include <string>

#include "document/page_flow_dot.h"
#include "document/walk_report.h"
#include "document/walk_report_reader.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  px::WalkReport report;
  std::string problem;
  if (!px::ReadWalkReportJson(std::string(px::fuzz::Bytes(data, size)), &report, &problem)) return 0;
  px::WalkReport again;
  if (!px::ReadWalkReportJson(px::WalkReportJson(report), &again, &problem) || again.pages.size() != report.pages.size() ||
      again.moves.size() > report.moves.size()) {
    std::abort();  // the program's own report must read back
  }
  px::PageFlow flow;
  for (size_t i = 0; i < report.pages.size() && i < 200; ++i) {
    flow.pages.push_back({report.pages[i].first, static_cast<int>(i) + 1, false, false});
    if (i > 0) flow.edges.push_back({static_cast<int>(i) - 1, static_cast<int>(i), px::FlowEdge::kDefault});
  }
  px::PageFlowDot(flow, &report);
  return 0;
}
