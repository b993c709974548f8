// Which answers become value records, and with which value text. Plain values
// in, records out, so the rules are tested without a survey.
#ifndef PXVIEW_RESULTS_VALUE_RULES_H_
#define PXVIEW_RESULTS_VALUE_RULES_H_

#include <string>
#include <utility>
#include <vector>

#include "results/participation.h"

namespace px {

// What the edit rule reads of an edit-class item.
struct EditAnswer {
  std::u16string node_id;
  bool numeric = false;
  int value = 0;  // numeric items: the value and its allowed range
  int min = 0;
  int max = 0;
  std::u16string text;  // other items: the answer text and its limit
  int max_length = 0;
};

// Maximum length of the answer text of voice, photo and video items.
constexpr int kMediaMaxLength = 9999;

// A numeric edit yields its value when it lies in its range (the no-value
// marker included, like any value). A text edit yields its text with every
// CR LF or lone LF as "<br>", unless that is longer than the maximum length, trimmed,
// unless nothing is left, in the export form (MarkupEncode).
void AddEditRecord(const EditAnswer& edit, ValueRecords* records);

// A checkbox or option yields "1" when selected (nothing when not); its
// attached edit, if any, follows the edit rule either way.
void AddChoiceRecords(const std::u16string& node_id, bool selected, const EditAnswer* attached,
                      ValueRecords* records);

// The survey's position values (node id, value) in their order; a pair yields
// a record when both are non-empty.
void AddPositionRecords(const std::vector<std::pair<std::u16string, std::u16string>>& values,
                        ValueRecords* records);

}  // namespace px

#endif  // PXVIEW_RESULTS_VALUE_RULES_H_
