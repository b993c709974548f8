#include "results/upload_template.h"

#include "platform/text.h"
#include "results/participation.h"

namespace px {
namespace {

constexpr char kTemplate[] =
    "2\r\n"
    "teilnahmezeit\r\n"
    "MEMBER_ID LIKE '%s%%'\r\n"
    "SURVEY_VALUE_TABLE\r\n"
    "NOTES_ID LIKE '%s%%'\r\n"
    "SURVEY_VALUE_TABLE\r\n"
    "5\r\n"
    "SURVEY_ID\r\n10\r\n"
    "COMPANY_ID\r\n10\r\n"
    "NODE_ID\r\n10\r\n"
    "NOTES_ID\r\n10\r\n"
    "WERT\r\n10\r\n"
    "0\r\n"
    "teilnahmezeit\r\n"
    "5\r\n"
    "company_id\r\n10\r\n"
    "survey_id\r\n10\r\n"
    "member_id\r\n10\r\n"
    "aufrufzeit\r\n10\r\n"
    "dauer\r\n10\r\n"
    "0\r\n";

// A header ends with the line end before the empty count line "0".
size_t HeaderLength(std::string_view text, size_t start) {
  return text.find("\r\n0\r\n", start) - start + 2;
}

UploadTemplate Derive() {
  UploadTemplate t;
  t.text = std::string_view(kTemplate, sizeof(kTemplate) - 1);
  // The first "SURVEY_VALUE_TABLE" belongs to the selection lines.
  size_t v = t.text.find("SURVEY_VALUE_TABLE", t.text.find("SURVEY_VALUE_TABLE") + 1);
  size_t tt = t.text.find("teilnahmezeit", v);
  t.value_header = t.text.substr(v, HeaderLength(t.text, v));
  t.time_header = t.text.substr(tt, HeaderLength(t.text, tt));
  t.info.file_size = static_cast<int32_t>(t.text.size());
  t.info.value_table_offset = static_cast<int32_t>(v);
  t.info.time_table_offset = static_cast<int32_t>(tt);
  t.info.value_records_offset = static_cast<int32_t>(tt);  // an empty value table ends here
  t.info.time_records_offset = static_cast<int32_t>(t.text.size());
  return t;
}

}  // namespace

const UploadTemplate& GetUploadTemplate() {
  static const UploadTemplate t = Derive();
  return t;
}

std::u16string ExpandUploadTemplate(const std::u16string& device_id) {
  // Spelled out rather than formatted: a formatted text is cut at 1024
  // characters, and a cut file would fail its own check.
  const std::u16string format = AnsiToUtf16(GetUploadTemplate().text);
  // The id stands inside a quoted literal of the selection lines: a quote in
  // it is doubled, as such literals escape it, so it cannot end the literal.
  std::u16string id;
  for (char16_t c : RecordField(device_id)) id.append(c == u'\'' ? 2 : 1, c);
  std::u16string text;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's') {
      text += id;
      ++i;
    } else if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'%') {
      text += u'%';
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

}  // namespace px
