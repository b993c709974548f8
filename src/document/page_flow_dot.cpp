#include "document/page_flow_dot.h"

#include <map>
#include <set>
#include <utility>

#include "platform/text.h"

namespace px {
namespace {

// Node ids are made from indexes only: no outside text reaches them.
std::string NodeId(int index) {
  if (index == kFlowEnd) return "end";
  if (index == kFlowComputed) return "computed";
  return "page" + std::to_string(index);
}

const char* EdgeStyle(FlowEdge::Kind kind) {
  switch (kind) {
    case FlowEdge::kDefault: return "";
    case FlowEdge::kTarget: return "style=bold";
    case FlowEdge::kScript: return "style=dashed";
  }
  return "";
}

class DotWriter {
 public:
  DotWriter(const PageFlow& flow, const WalkReport* walk) : flow_(flow), walk_(walk) {
    for (int i = static_cast<int>(flow.pages.size()) - 1; i >= 0; --i) first_of_[flow.pages[i].name] = i;
  }

  std::string Write() {
    out_ = "digraph \"page flow\" {\n  node [shape=box];\n";
    Pages();
    Blocks();
    Edges();
    return out_ + "}\n";
  }

 private:
  void Pages() {
    std::set<std::u16string> unreached;
    if (walk_) {
      for (const auto& [name, count] : walk_->pages) {
        if (count == 0) unreached.insert(name);
      }
    }
    for (size_t i = 0; i < flow_.pages.size(); ++i) {
      const FlowPage& page = flow_.pages[i];
      std::u16string label = Utf8ToUtf16(std::to_string(page.number)) + u" " + page.name;
      if (page.hidden) label += u" (hidden)";
      if (page.conditional) label += u" (this script)";
      // One line style a box: a hidden page is never shown, whatever its this script says.
      std::string style = page.hidden ? "dashed" : page.conditional ? "dotted" : "";
      std::string attributes = "label=" + DotString(label);
      if (unreached.count(page.name)) {
        attributes = "label=" + DotString(label + u" never reached") + ", fillcolor=\"#f4b6b0\"";
        style += style.empty() ? "filled" : ",filled";
      }
      if (!style.empty()) attributes += ", style=\"" + style + "\"";
      out_ += "  " + NodeId(static_cast<int>(i)) + " [" + attributes + "];\n";
    }
    out_ += "  end [label=\"end\", shape=doublecircle];\n";
    for (const FlowEdge& edge : flow_.edges) {
      if (edge.to == kFlowComputed) {
        out_ += "  computed [label=\"computed\", shape=diamond];\n";
        break;
      }
    }
  }

  void Blocks() {
    for (size_t b = 0; b < flow_.random_blocks.size(); ++b) {
      out_ += "  subgraph cluster_block" + std::to_string(b) + " {\n    label=\"random block " +
              std::to_string(b + 1) + "\";\n    style=rounded;\n";
      for (int page : flow_.random_blocks[b]) out_ += "    " + NodeId(page) + ";\n";
      out_ += "  }\n";
    }
  }

  // The walk's key of a page or the end; false for the computed node.
  bool MoveEnd(int index, std::u16string* name) const {
    if (index == kFlowComputed) return false;
    *name = index == kFlowEnd ? u"" : flow_.pages[index].name;
    return true;
  }

  void Edge(const std::string& from, const std::string& to, std::string attributes) {
    out_ += "  " + from + " -> " + to + (attributes.empty() ? "" : " [" + attributes + "]") + ";\n";
  }

  void Edges() {
    std::set<std::pair<std::u16string, std::u16string>> counted;
    for (const FlowEdge& edge : flow_.edges) {
      std::string attributes = EdgeStyle(edge.kind);
      std::pair<std::u16string, std::u16string> key{flow_.pages[edge.from].name, u""};
      // A move counts once, on the first route between its two pages.
      if (walk_ && MoveEnd(edge.to, &key.second) && counted.insert(key).second) {
        auto move = walk_->moves.find(key);
        const int count = move == walk_->moves.end() ? 0 : move->second.count;
        attributes += std::string(attributes.empty() ? "" : ", ") + "label=\"" + std::to_string(count) + "\"";
        if (count == 0) attributes += ", color=grey";
      }
      Edge(NodeId(edge.from), NodeId(edge.to), attributes);
    }
    if (!walk_) return;
    for (const auto& [key, move] : walk_->moves) {
      auto from = first_of_.find(key.first);
      auto to = key.second.empty() ? first_of_.end() : first_of_.find(key.second);
      if (counted.count(key) || from == first_of_.end() || (!key.second.empty() && to == first_of_.end())) continue;
      Edge(NodeId(from->second), key.second.empty() ? NodeId(kFlowEnd) : NodeId(to->second),
           "style=dotted, color=grey, label=\"" + std::to_string(move.count) + "\"");
    }
  }

  const PageFlow& flow_;
  const WalkReport* walk_;
  std::map<std::u16string, int> first_of_;
  std::string out_;
};

}  // namespace

std::string DotString(const std::u16string& text) {
  std::u16string quoted = u"\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      quoted += u'\\';
      quoted += c;
    } else {
      quoted += c < 0x20 || c == 0x7f ? u' ' : c;
    }
  }
  return Utf16ToUtf8(quoted + u"\"");
}

std::string PageFlowDot(const PageFlow& flow, const WalkReport* walk) { return DotWriter(flow, walk).Write(); }

}  // namespace px
