#include "results/dataset_names.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace px {
namespace {

TEST(ValidDatasetName, KeepsWhatStataAndSpssBothAccept) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"age", u"age"},
      {u"N402", u"N402"},
      {u"Haeufigkeit", u"Haeufigkeit"},
      {u"H\u00E4ufigkeit", u"Haeufigkeit"},           // umlauts spelt out
      {u"Gr\u00F6\u00DFe", u"Groesse"},
      {u"pics\\cow", u"pics_cow"},                      // a picture path
      {u"[GPS] Lat", u"GPS_Lat"},                       // runs of other characters: one "_"
      {u"_hidden_", u"hidden"},                         // no "_" at either end
      {u"3rd", u"v3rd"},                                // a letter first
      {u"", u"v"},
      {u"\U0001F600", u"v"},
      {u"if", u"v_if"},                                 // Stata's reserved words
      {u"STR80", u"v_STR80"},
      {u"strL", u"v_strL"},
      {u"with", u"v_with"},
      {u"AND", u"v_AND"},                               // SPSS's
      {u"to", u"v_to"},
      {u"string", u"string"},                           // only str followed by digits is reserved
      {u"abcdefghijklmnopqrstuvwxyz0123456789", u"abcdefghijklmnopqrstuvwxyz012345"},
      {u"abcdefghijklmnopqrstuvwxyz01234_6", u"abcdefghijklmnopqrstuvwxyz01234"},  // cut, then no "_" at the end
  };
  for (const auto& [wanted, name] : cases) EXPECT_EQ(ValidDatasetName(wanted), name) << Utf16ToUtf8(wanted);
}

TEST(DatasetNames, AreUniqueWithoutRegardToCaseEarlierNamesWinning) {
  std::vector<std::u16string> names = DatasetNames(
      {u"member_id", u"Member_ID", u"q1", u"Q1", u"q 1", u"abcdefghijklmnopqrstuvwxyz0123456789",
       u"abcdefghijklmnopqrstuvwxyz0123456789x", u"q1_2"});
  EXPECT_EQ(names, (std::vector<std::u16string>{u"member_id", u"Member_ID_2", u"q1", u"Q1_2", u"q_1",
                                                u"abcdefghijklmnopqrstuvwxyz012345",
                                                u"abcdefghijklmnopqrstuvwxyz0123_2", u"q1_2_2"}));
}

}  // namespace
}  // namespace px
