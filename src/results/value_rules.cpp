#include "results/value_rules.h"

#include "platform/strings.h"
#include "platform/text.h"
#include "presentation/markup.h"

namespace px {
namespace {

// A line break becomes "<br>": CR LF as the device's edit gives it, and a
// lone LF as an edit on other systems gives it (else it would be exported as
// a character reference the back office shows as a strange sign).
std::u16string WithBreakTags(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      out += u"<br>";
      ++i;
    } else if (text[i] == u'\n') {
      out += u"<br>";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void AddEditRecord(const EditAnswer& edit, ValueRecords* records) {
  if (edit.numeric) {
    if (edit.min <= edit.value && edit.value <= edit.max) {
      records->emplace_back(edit.node_id, Format(u"%i", edit.value));
    }
    return;
  }
  std::u16string text = WithBreakTags(edit.text);
  // The limit applies before trimming, to the text with its break tags.
  if (text.size() > static_cast<size_t>(std::max(edit.max_length, 0))) return;
  text = Trim(text);
  if (!text.empty()) records->emplace_back(edit.node_id, MarkupEncode(text));
}

void AddChoiceRecords(const std::u16string& node_id, bool selected, const EditAnswer* attached,
                      ValueRecords* records) {
  if (selected) records->emplace_back(node_id, u"1");
  if (attached) AddEditRecord(*attached, records);
}

void AddPositionRecords(const std::vector<std::pair<std::u16string, std::u16string>>& values,
                        ValueRecords* records) {
  for (const auto& [node_id, value] : values) {
    if (!node_id.empty() && !value.empty()) records->emplace_back(node_id, value);
  }
}

}  // namespace px
