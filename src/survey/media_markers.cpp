// Media questions: a question named "[REC]...", "[CLOCK]...", "[VIDEO]..." or
// "[FOTO]..." turns its input fields into capture fields named after its
// remaining text lines.
#include "survey/item_builder.h"
#include "items/item_page.h"

namespace px {
namespace {

std::u16string RemoveAll(std::u16string text, const std::u16string& marker) {
  for (size_t at; (at = text.find(marker)) != std::u16string::npos;) text.erase(at, marker.size());
  return text;
}

// One field becomes a capture field named after the first remaining text line.
bool ApplyCapture(CItemQuestion& question, int kind) {
  CItem* field = question.GetNthOfKind(kItemEdit, 0);
  CItem* line = question.GetNthOfKind(kItemText, 0);
  if (!field || !line) return false;
  field->ChangeKind(kind);
  line->SetHidden(true);
  field->SetName(line->GetText());
  question.CountKinds();
  return true;
}

// Three fields named after three text lines; the first becomes the visible stopwatch.
bool ApplyClock(CItemQuestion& question) {
  if (question.GetKindCount(kItemEdit) != 3 || question.GetKindCount(kItemText) < 3) return false;
  for (int n = 2; n >= 0; --n) {
    CItem* field = question.GetNthOfKind(kItemEdit, n);
    CItem* line = question.GetNthOfKind(kItemText, n);
    field->SetHidden(true);
    line->SetHidden(true);
    field->SetName(line->GetText());
  }
  question.GetNthOfKind(kItemEdit, 0)->ChangeKind(kItemTimer);
  question.CountKinds();
  return true;
}

}  // namespace

bool ApplyMediaMarkers(CItemQuestion& question, bool* complete) {
  struct Marker {
    const char16_t* text;
    int kind;
  };
  static const Marker kMarkers[] = {
      {u"[REC]", kItemVoice}, {u"[CLOCK]", kItemTimer}, {u"[VIDEO]", kItemVideo}, {u"[FOTO]", kItemFoto}};
  const std::u16string& name = question.GetName();
  if (name.empty() || name[0] != u'[') return false;
  for (const Marker& marker : kMarkers) {
    std::u16string text = marker.text;
    if (name.compare(0, text.size(), text) != 0) continue;
    question.SetName(RemoveAll(name, text));
    *complete = marker.kind == kItemTimer ? ApplyClock(question) : ApplyCapture(question, marker.kind);
    return true;
  }
  return false;
}

}  // namespace px

