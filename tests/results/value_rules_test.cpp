/*
 * Checks which answers become export records and which are dropped without one. The rules append
 * name and value pairs to a list the caller owns, and the tests compare that list as "name=value"
 * lines, so order and number count too. Text is converted, measured against its maximum and then
 * trimmed, numbers are held to their range, and a choice passes its attached edit on to the export
 * as well.
 */
#include "results/value_rules.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace px {
namespace {

std::vector<std::string> Lines(const ValueRecords& records) {
  std::vector<std::string> lines;
  for (const CNameValue& r : records) lines.push_back(Utf16ToUtf8(r.GetName() + u"=" + r.GetValue()));
  return lines;
}

// Node ids are built as whole strings: gcc 12 warns wrongly (-Wrestrict) about
// assigning a short literal to a string once that is inlined (Release).
EditAnswer Text(std::u16string text, int max_length = 100) {
  // The fixed node id 7 is the name under which the text appears in the expected records.
  EditAnswer edit;
  edit.node_id = std::u16string(u"7");
  edit.text = std::move(text);
  edit.max_length = max_length;
  return edit;
}

EditAnswer Number(int value, int min, int max) {
  EditAnswer edit;
  edit.node_id = std::u16string(u"8");
  edit.numeric = true;
  edit.value = value;
  edit.min = min;
  edit.max = max;
  return edit;
}

TEST(ValueRules, TextEditsBecomeTrimmedExportText) {
  struct Case {
    EditAnswer edit;
    std::vector<std::string> records;
  };
  // Text over the maximum is dropped whole, not cut: "abcd" with 3 gives nothing. " ab " also
  // fails at 3, as its four characters are counted although "ab" would fit.
  const Case cases[] = {
      {Text(u"line1\r\nline2"), {"7=line1<br>line2"}},
      // The edit gives line breaks as LF alone: a break as well, never "&#10;".
      {Text(u"a\nb"), {"7=a<br>b"}},
      {Text(u"a\n\nb\r\nc"), {"7=a<br><br>b<br>c"}},
      {Text(u"a\rb"), {"7=a&#13;b"}},
      {Text(u"M\u00fcller & S\u00f6hne"), {"7=M&#252;ller &amp; S&#246;hne"}},
      {Text(u"   "), {}},
      {Text(u""), {}},
      {Text(u"  x  "), {"7=x"}},
      {Text(u"x", 0), {}},
      {Text(u"abcd", 3), {}},
      {Text(u"abc", 3), {"7=abc"}},
      // Counted after "<br>" replaces CR LF and before trimming.
      {Text(u"a\r\n", 5), {"7=a<br>"}},
      {Text(u"a\r\n", 4), {}},
      {Text(u"a\n", 5), {"7=a<br>"}},
      {Text(u"a\n", 4), {}},
      {Text(u" ab ", 3), {}},
  };
  for (const Case& c : cases) {
    // A fresh list per case, because the rules add to what is already there.
    ValueRecords records;
    AddEditRecord(c.edit, &records);
    EXPECT_EQ(Lines(records), c.records) << Utf16ToUtf8(c.edit.text);
  }
}

TEST(ValueRules, NumericEditsYieldValuesInTheirRangeOnly) {
  struct Case {
    EditAnswer edit;
    std::vector<std::string> records;
  };
  // Both bounds belong to the range. The value for no entry gets no special treatment: it is
  // dropped for 1 to 10 but exported once the minimum admits it.
  const Case cases[] = {
      {Number(10, 1, 10), {"8=10"}},
      {Number(11, 1, 10), {}},
      {Number(0, 1, 10), {}},
      {Number(-5, -10, 0), {"8=-5"}},
      {Number(-268435457, 1, 10), {}},  // nothing entered
      {Number(-268435457, -268435457, 0), {"8=-268435457"}},
  };
  for (const Case& c : cases) {
    ValueRecords records;
    AddEditRecord(c.edit, &records);
    EXPECT_EQ(Lines(records), c.records) << c.edit.value;
  }
}

TEST(ValueRules, ChoicesYieldOneWhenSelectedAndTheirAttachedEditEitherWay) {
  EditAnswer other = Text(u"other brand");
  ValueRecords records;
  AddChoiceRecords(u"5", true, &other, &records);
  // An unselected choice leaves no "6=0" behind, yet its edit is still exported, under the edit's
  // own id 7.
  AddChoiceRecords(u"6", false, &other, &records);
  AddChoiceRecords(u"9", false, nullptr, &records);
  EXPECT_EQ(Lines(records), (std::vector<std::string>{"5=1", "7=other brand", "7=other brand"}));
}

TEST(ValueRules, PositionValuesNeedANodeIdAndAValue) {
  ValueRecords records;
  // A pair lacking its id or value is skipped alone; "q" after the incomplete "sat" is still
  // exported.
  AddPositionRecords({{u"lat", u"48.1"}, {u"", u"11.5"}, {u"sat", u""}, {u"q", u"3D 7"}}, &records);
  EXPECT_EQ(Lines(records), (std::vector<std::string>{"lat=48.1", "q=3D 7"}));
}

}  // namespace
}  // namespace px
