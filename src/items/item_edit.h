// CItemEdit: a free-text or numeric input field, and (by kind change) the
// voice, stopwatch, photo and video fields whose text holds the capture.
#ifndef PXVIEW_ITEMS_ITEM_EDIT_H_
#define PXVIEW_ITEMS_ITEM_EDIT_H_

#include <string>
#include <utility>

#include "items/item.h"

namespace px {

class CItemEdit : public CItem {
 public:
  explicit CItemEdit(CItem* parent);
  // The element is named after the kind: "edit", "voice", "timer", "foto", "video".
  bool Xml(CXmlElement* element, bool save) override;

  bool IsNumeric() const { return Flag(kNumeric); }
  void SetNumeric(bool numeric) { SetFlag(kNumeric, numeric); }
  std::pair<int, int> GetMinMax() const { return {minimum_, maximum_}; }
  void SetMinMax(int minimum, int maximum) { minimum_ = minimum, maximum_ = maximum; }
  // 9999 for voice, foto and video fields, else the stored value.
  int GetMaxChars() const;
  void SetMaxChars(int max_chars) { max_chars_ = max_chars; }
  bool GetDuty() const { return Flag(kDuty); }
  void SetDuty(bool duty) { SetFlag(kDuty, duty); }
  // A multi-line text area of `columns` characters by `rows` lines.
  void SetArea(int columns, int rows);
  bool IsMultiLine() const { return Flag(kMultiLine); }
  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }
  int GetLines() const { return IsMultiLine() ? rows_ : 1; }

  int GetNumberValue() const { return number_value_; }
  void SetNumberValue(int value) { number_value_ = value; }
  // A numeric field answers with the decimal text of its number (empty for
  // NONE_VALUE); setting it also sets the number (NONE_VALUE for "").
  std::u16string GetTextValue() const;
  void SetTextValue(const std::u16string& text);

 private:
  static constexpr uint8_t kNumeric = kFirstOwnFlag;
  static constexpr uint8_t kDuty = kFirstOwnFlag << 1;
  static constexpr uint8_t kMultiLine = kFirstOwnFlag << 2;

  int minimum_ = 0;
  int maximum_ = 0;
  int max_chars_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  int number_value_ = NONE_VALUE;
  std::u16string text_value_;
};

}  // namespace px

#endif  // PXVIEW_ITEMS_ITEM_EDIT_H_
