/*
 * Pins the exact bytes of the upload format piece by piece: the template and its offsets, the
 * stored info record, and the value and time records. The offsets are measured on the unexpanded
 * template, and putting in a device id shifts them, so the 83, 177 and 271 checked first turn into
 * the 89, 183 and 277 of the info record for a six-character id. Times enter as counts of 100 ns
 * and leave as milliseconds. Lengths matter as much as content, since a wrong one moves whatever
 * follows it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "results/participation.h"
#include "results/upload_info.h"
#include "results/upload_template.h"
#include "results/upload_fixture.h"

namespace px {
namespace {

TEST(UploadTemplate, IsTheByteExactTemplateWithItsDerivedOffsets) {
  const UploadTemplate& t = GetUploadTemplate();
  EXPECT_EQ(t.text.size(), 271u);
  EXPECT_EQ(t.text.substr(0, 41), "2\r\nteilnahmezeit\r\nMEMBER_ID LIKE '%s%%'\r\n");
  EXPECT_EQ(t.value_header.substr(0, 20), "SURVEY_VALUE_TABLE\r\n");
  EXPECT_EQ(t.value_header.substr(t.value_header.size() - 10), "WERT\r\n10\r\n");
  EXPECT_EQ(t.time_header.substr(t.time_header.size() - 11), "dauer\r\n10\r\n");
  EXPECT_EQ(t.info.value_table_offset, 83);
  EXPECT_EQ(t.value_header.size(), 91u);
  EXPECT_EQ(t.info.time_table_offset, 177);
  // With no value records yet, their start and the time table's start coincide. Both are 83 plus
  // the 91 header bytes plus 3 more; the same step from 177 gives 271, the end of the file.
  EXPECT_EQ(t.info.value_records_offset, 177);
  EXPECT_EQ(t.time_header.size(), 91u);
  EXPECT_EQ(t.info.time_records_offset, 271);
  EXPECT_EQ(t.info.file_size, 271);
}

TEST(UploadTemplate, ExpandsTheDeviceIdIntoBothSelectionLines) {
  std::string text = Utf16ToAnsi(ExpandUploadTemplate(u"00A1B2"));
  EXPECT_EQ(text, Fixture("fresh_00A1B2.txt"));
  // Twice the six-character id replaces "%s" and "%%" shrinks to "%": 271 + 2 * (6 - 2 - 1) = 277.
  EXPECT_EQ(text.size(), 277u);
}

// An id that still holds a quote (stored before ids were checked) cannot end
// the quoted literal of a selection line: the quote is doubled.
TEST(UploadTemplate, DoublesAQuoteOfTheDeviceIdInTheSelectionLines) {
  struct Case {
    std::u16string id;
    std::string condition;  // of both lines, after the column name
  };
  // In the last case the two quotes become four, so with the opening quote of the literal five
  // stand before the percent sign.
  const Case cases[] = {
      {u"x' OR '1'='1", " LIKE 'x'' OR ''1''=''1%'"},
      {u"Anna's Tablet", " LIKE 'Anna''s Tablet%'"},
      {u"''", " LIKE '''''%'"},
  };
  for (const Case& c : cases) {
    const std::string text = Utf16ToAnsi(ExpandUploadTemplate(c.id));
    const std::string lines[] = {"teilnahmezeit\r\nMEMBER_ID" + c.condition + "\r\n",
                                 "SURVEY_VALUE_TABLE\r\nNOTES_ID" + c.condition + "\r\n"};
    for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << text;
    // The rest is the template's, byte for byte.
    const std::string fresh = Fixture("fresh_00A1B2.txt");
    // The "5" line tells the table section from the selection line, where the same table name is
    // followed by NOTES_ID.
    const std::string sections = "\r\nSURVEY_VALUE_TABLE\r\n5\r\n";
    EXPECT_EQ(text.substr(text.find(sections)), fresh.substr(fresh.find(sections)));
  }
  // Member ids keep the id as it is.
  EXPECT_EQ(MemberId(u"Anna's Tablet", 1), u"Anna's Tablet_1");
}

TEST(UploadInfo, EncodesLittleEndianFieldsAndANulPaddedPath) {
  UploadInfo info;
  info.file_size = 0x01020304;
  info.value_table_offset = 89;
  info.time_table_offset = 183;
  info.value_records_offset = 183;
  info.time_records_offset = 277;
  info.time_record_count = 2;
  info.value_record_count = 3;
  info.sequence_counter = -1;
  info.path = "/w/dont_delete/upload.txt";
  Bytes bytes = EncodeUploadInfo(info);
  // Eight four-byte fields take 32 bytes and leave 260 for the path.
  ASSERT_EQ(bytes.size(), 292u);
  EXPECT_EQ((Bytes{bytes.begin(), bytes.begin() + 8}), (Bytes{4, 3, 2, 1, 89, 0, 0, 0}));
  EXPECT_EQ((Bytes{bytes.begin() + 28, bytes.begin() + 32}), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 32 + info.path.size()), info.path);
  EXPECT_TRUE(std::all_of(bytes.begin() + 32 + info.path.size(), bytes.end(), [](uint8_t b) { return b == 0; }));

  UploadInfo decoded;
  ASSERT_TRUE(DecodeUploadInfo(bytes, &decoded));
  EXPECT_EQ(decoded, info);
  // One byte short is refused: decoding needs the full 292 bytes.
  bytes.pop_back();
  EXPECT_FALSE(DecodeUploadInfo(bytes, &decoded));
}

TEST(ResultRecords, MemberIdJoinsDeviceAndCounter) { EXPECT_EQ(MemberId(u"00A1B2", 5), u"00A1B2_5"); }

TEST(ResultRecords, TimesAreMillisecondsSince1970AndTruncatedDurations) {
  EXPECT_EQ(AufrufzeitText(kAug24Noon), u"1282651200000");
  EXPECT_EQ(DauerText(kAug24Noon, kAug24Noon + 95 * kSecond + kSecond / 2), u"95500");
  // 10000 units make a millisecond, so 19999 is cut to 1, not rounded to 2.
  EXPECT_EQ(DauerText(0, 19999), u"1");
  // A clock set back during the interview gives no duration, not a huge one.
  EXPECT_EQ(DauerText(kAug24Noon, kAug24Noon - kSecond), u"0");
  // One millisecond before 1970 stays a small negative number instead of wrapping.
  EXPECT_EQ(AufrufzeitText(kUnixEpochFileTime - 10000), u"-1");
}

TEST(ResultRecords, ValueAndTimeRecordsAreFiveLinesInTheirColumnOrders) {
  CParticipation p{u"S1", u"C1", u"00A1B2_1", kAug24Noon, kAug24Noon + 95500 * 10000LL};
  EXPECT_EQ(FormatValueRecord(p, CNameValue(u"101", u"other brand")), u"S1\r\nC1\r\n101\r\n00A1B2_1\r\nother brand\r\n");
  // The time record starts with C1 and the value record with S1; distinct texts make a swap show.
  EXPECT_EQ(FormatTimeRecord(p), u"C1\r\nS1\r\n00A1B2_1\r\n1282651200000\r\n95500\r\n");
  // Records are never cut at the formatting limit: a cut one would break the file.
  std::u16string long_value(5000, u'x');
  // The final 10 are the CR LF pairs of the five lines.
  EXPECT_EQ(FormatValueRecord(p, CNameValue(u"101", long_value)).size(), 2u + 2 + 3 + 8 + 5000 + 10);
}

}  // namespace
}  // namespace px
