/*
 * Turns a participation and its answers into the CR LF-ended lines of an upload record. Both
 * record formatters send their fields through one joiner that escapes each of them, so a line
 * break inside an answer cannot add a line.
 */
#include "results/participation.h"

#include <initializer_list>

#include "platform/text.h"

namespace px {
namespace {

std::u16string Lines(std::initializer_list<const std::u16string*> lines) {
  std::u16string text;
  for (const std::u16string* line : lines) {
    text += RecordField(*line);
    text += u"\r\n";
  }
  return text;
}

std::u16string Decimal(int64_t v) { return Utf8ToUtf16(std::to_string(v)); }

}  // namespace

std::u16string RecordField(std::u16string_view text) {
  std::u16string field;
  field.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\r') {
      field += u"&#13;";
    } else if (c == u'\n') {
      field += u"&#10;";
    } else {
      field += c;
    }
  }
  return field;
}

// Escaped again when a record is formatted, which changes nothing: the escape forms hold no CR or
// LF.
std::u16string MemberIdPrefix(const std::u16string& device_id) { return RecordField(device_id) + u"_"; }

std::u16string MemberId(const std::u16string& device_id, int counter) {
  return MemberIdPrefix(device_id) + Decimal(counter);
}

std::u16string AufrufzeitText(FileTime start) { return Decimal(FileTimeToUnixMillis(start)); }

// 10000 ticks make a millisecond and the rest is dropped: a difference of 25000 gives "2".
std::u16string DauerText(FileTime start, FileTime end) { return Decimal(end < start ? 0 : (end - start) / 10000); }

std::u16string FormatValueRecord(const CParticipation& owner, const CNameValue& record) {
  return Lines({&owner.survey_id, &owner.company_id, &record.GetName(), &owner.member_id, &record.GetValue()});
}

std::u16string FormatTimeRecord(const CParticipation& p) {
  // Lines takes addresses, so both texts need a name.
  std::u16string aufrufzeit = AufrufzeitText(p.start);
  std::u16string dauer = DauerText(p.start, p.end);
  return Lines({&p.company_id, &p.survey_id, &p.member_id, &aufrufzeit, &dauer});
}

}  // namespace px
