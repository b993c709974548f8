#include "document/page_flow.h"

#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "items/item_page.h"
#include "platform/strings.h"
#include "survey/umfrage.h"

namespace px {
namespace {

bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Whether `word` stands at `at` as a whole word.
bool WordAt(const std::u16string& text, size_t at, std::u16string_view word) {
  if (text.compare(at, word.size(), word) != 0) return false;
  const size_t after = at + word.size();
  return (at == 0 || !IsWordChar(text[at - 1])) && (after >= text.size() || !IsWordChar(text[after]));
}

// A whole decimal number (after trimming), the way the script would give it.
bool ReadNumber(const std::u16string& text, int* value) {
  size_t end = 0;
  *value = ParseInt(text, &end);
  return end != 0 && end == text.size() && text[0] != u'+';
}

// The call `GetPageNr(...)` that `text` is exactly, its page name in `name`.
bool ReadPageNrCall(const std::u16string& text, size_t at, size_t* end, std::u16string* name) {
  static constexpr std::u16string_view kCall = u"GetPageNr";
  if (!WordAt(text, at, kCall)) return false;
  size_t open = at + kCall.size();
  while (open < text.size() && text[open] == u' ') ++open;
  if (open >= text.size() || text[open] != u'(') return false;
  const size_t close = text.find(u')', open);
  if (close == std::u16string::npos) return false;
  name->clear();
  for (size_t i = open + 1; i < close; ++i) {
    if (text[i] != u'\'' && text[i] != u'"') name->push_back(text[i]);
  }
  *name = Trim(*name);
  *end = close + 1;
  return true;
}

class FlowReader {
 public:
  explicit FlowReader(const CUmfrage& survey) : survey_(survey), count_(survey.GetPageCount()) {}

  PageFlow Read() {
    for (int i = 0; i < count_; ++i) {
      CItemPage* page = survey_.GetPage(i);
      flow_.pages.push_back({page->GetName(), page->GetNumber(), page->IsHidden(), !page->GetThisScript().empty()});
      first_of_.emplace(page->GetName(), i);
    }
    in_block_.assign(count_, false);
    for (int i = 0; i < count_; ++i) ReadRoutes(i, *survey_.GetPage(i));
    for (int i = 0; i < count_; ++i) ReadBlocks(*survey_.GetPage(i));
    return flow_;
  }

 private:
  // The first page of `name`, -1 when none has it.
  int IndexOf(const std::u16string& name) const {
    auto found = first_of_.find(name);
    return found == first_of_.end() ? -1 : found->second;
  }

  // A target index as navigation takes it: below 1 means no jump.
  int Landing(int index) const { return index >= count_ ? kFlowEnd : index; }

  // The jump target index an item stores: by name, else the stored number (a
  // page keeps its own target 1-based, a leaf the index).
  int StoredTarget(const CItem& item, bool page_like) const {
    if (!item.GetNextPageName().empty()) return IndexOf(item.GetNextPageName());
    const int stored = item.GetStoredNextIndex();
    return page_like && stored > 0 ? stored - 1 : stored;
  }

  void Add(int from, int to, FlowEdge::Kind kind) {
    if (added_.insert({from, to, kind}).second) flow_.edges.push_back({from, to, kind});
  }

  void ReadRoutes(int i, CItemPage& page) {
    const bool jumps = dynamic_cast<CItemQuestion*>(&page) != nullptr;
    const int own = jumps ? StoredTarget(page, true) : -1;
    Add(i, own >= 1 ? Landing(own) : Landing(i + 1), FlowEdge::kDefault);
    for (int c = 0; jumps && c < page.GetChildCount(); ++c) {
      CItem* child = page.GetItem(c, true);
      if (!child || child->GetKind() != kItemOption) continue;
      const int target = StoredTarget(*child, false);
      if (target >= 1) Add(i, Landing(target), FlowEdge::kTarget);
    }
    if (page.GetNextScript().empty()) return;
    const ScriptJumps found = ReadScriptJumps(page.GetNextScript());
    for (const std::u16string& name : found.names) {
      const int target = IndexOf(name);
      if (target >= 0) Add(i, target, FlowEdge::kScript);
    }
    for (int number : found.numbers) {
      if (number >= 2) {
        Add(i, Landing(number - 1), FlowEdge::kScript);
      } else if (number <= 0 && own >= 1) {
        // A small result shifts the page's own target.
        const int target = own + (number == 0 ? -1 : number);
        Add(i, target >= 0 ? Landing(target) : kFlowComputed, FlowEdge::kScript);
      }
    }
    if (found.computed) Add(i, kFlowComputed, FlowEdge::kScript);
  }

  // Names 0 .. m-2 start the blocks, the last one marks the page after them.
  // A page belongs to the first block that holds it: blocks named again or
  // overlapping add no cluster, so the graph grows with the pages, not with
  // the length of the lists.
  void ReadBlocks(const CItemPage& page) {
    const std::vector<std::u16string>& names = page.GetRandomBlocks();
    for (size_t j = 0; j + 1 < names.size(); ++j) {
      const int first = IndexOf(names[j]);
      const int next = IndexOf(names[j + 1]);
      if (first < 0 || next <= first) continue;
      std::vector<int> block;
      for (int p = first; p < next; ++p) {
        if (!in_block_[p]) block.push_back(p);
        in_block_[p] = true;
      }
      if (!block.empty()) flow_.random_blocks.push_back(std::move(block));
    }
  }

  const CUmfrage& survey_;
  const int count_;
  PageFlow flow_;
  std::map<std::u16string, int> first_of_;  // the first page of each name
  std::set<std::tuple<int, int, int>> added_;  // edges as (from, to, kind)
  std::vector<bool> in_block_;                 // per page: in a cluster already
};

}  // namespace

ScriptJumps ReadScriptJumps(const std::u16string& script) {
  ScriptJumps jumps;
  std::u16string name;
  size_t end = 0;
  for (size_t at = 0; at < script.size(); ++at) {
    if (ReadPageNrCall(script, at, &end, &name)) jumps.names.push_back(name);
  }
  static constexpr std::u16string_view kReturn = u"return";
  for (size_t at = script.find(kReturn); at != std::u16string::npos; at = script.find(kReturn, at + 1)) {
    if (!WordAt(script, at, kReturn)) continue;
    const size_t start = at + kReturn.size();
    const size_t stop = script.find_first_of(u";}", start);
    const std::u16string value = Trim(script.substr(start, stop == std::u16string::npos ? std::u16string::npos
                                                                                        : stop - start));
    int number = 0;
    if (ReadNumber(value, &number)) {
      jumps.numbers.push_back(number);
    } else if (!(ReadPageNrCall(value, 0, &end, &name) && end == value.size())) {
      jumps.computed = true;
    }
  }
  return jumps;
}

PageFlow ReadPageFlow(const CUmfrage& survey) { return FlowReader(survey).Read(); }

}  // namespace px
