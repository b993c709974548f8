#include "presentation/ui_text.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/message.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "presentation/device_language.h"
#include "presentation/markup.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// Points the program folder at a fresh folder for the test's text files.
class ProgramFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("pxview_ui_text_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    setenv("PXVIEW_PROGRAM_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PXVIEW_PROGRAM_DIR");
    std::filesystem::remove_all(folder_);
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  std::filesystem::path folder_;
};

struct BuiltInCase {
  int language;
  uint32_t id;
  std::u16string text;
};

TEST(UITextTable, BuiltInTablesHoldTheProgramsTexts) {
  const BuiltInCase cases[] = {
      {kLanguageEnglish, 2, u"Cancel"},
      {kLanguageEnglish, 1800, u"Error"},
      {kLanguageEnglish, 1801, u"Too few options selected!"},
      {kLanguageEnglish, 1804, u"Input Required"},
      {kLanguageEnglish, 1807, u"undefined element."},
      {kLanguageEnglish, 2000, u"Side: %i von %i"},
      {kLanguageEnglish, 2019, u"overwrite Record"},
      {kLanguageEnglish, 2037, u"Video override"},
      {kLanguageGerman, 2, u"Abbrechen"},
      {kLanguageGerman, 1801, u"Zu wenig Optionen gew\u00E4hlt!"},
      {kLanguageGerman, 1803, u"Zu viele Checkboxen ausgew\u00E4hlt!"},
      {kLanguageGerman, 2000, u"Seite: %i von %i"},
      {kLanguageGerman, 2002, u"N\u00E4chste"},
      {kLanguageGerman, 2008, u"Beenden"},
      {kLanguageGerman, 2009, u"Zur\u00FCck"},
      {kLanguageGerman, 2020, u"Stopuhr starten"},
      {kLanguageGerman, 2032, u"Foto \u00FCberschreiben"},
      // The Arabic table is 8-bit: its references stay until a control shows them.
      {kLanguageArabic, 2, u"&#1573;&#1604;&#1594;&#1575;&#1569;"},
      {kLanguageArabic, 2000, u"&#1575;&#1604;&#1589;&#1601;&#1581;&#1577; %i &#1605;&#1606; %i"},
      {kLanguageArabic, 2002, u"&#1575;&#1604;&#1578;&#1575;&#1604;&#1610;"},
      {kLanguageArabic, 2008, u"&#1573;&#1604;&#1594;&#1575;&#1569;"},
      // The captions that were English are Arabic too.
      {kLanguageArabic, 2009, u"&#1575;&#1604;&#1587;&#1575;&#1576;&#1602;"},
      {kLanguageArabic, 2031, u"&#1573;&#1604;&#1594;&#1575;&#1569;"},
      // The recorder's file that cannot be written, named in the survey's language.
      {kLanguageEnglish, kTextRecordingNotWritten, u"The recording cannot be written to %s."},
      {kLanguageGerman, kTextRecordingNotWritten, u"Die Aufnahme kann nicht in %s geschrieben werden."},
      {kLanguageArabic, kTextRecordingNotWritten,
       u"&#1604;&#1575; &#1610;&#1605;&#1603;&#1606; &#1603;&#1578;&#1575;&#1576;&#1577; "
       u"&#1575;&#1604;&#1578;&#1587;&#1580;&#1610;&#1604; &#1601;&#1610; %s."},
  };
  CUITextTable table;
  for (const BuiltInCase& c : cases) {
    ASSERT_TRUE(table.Load(c.language, false));
    const std::u16string* text = table.Find(c.id);
    ASSERT_NE(text, nullptr) << c.language << " " << c.id;
    EXPECT_EQ(*text, c.text) << c.language << " " << c.id;
  }
}

TEST(UITextTable, BuiltInTablesShareTheirIdsAndSkipTheHeaderLine) {
  const uint32_t ids[] = {2,    1800, 1801, 1802, 1803, 1804, 1805, 1806, 1807, 2000, 2002, 2008, 2009, 2017,
                          2018, 2019, 2020, 2021, 2030, 2031, 2032, 2035, 2036, 2037, 2040, 2041, 2042, 2043,
                          2044, 2045, 2050, 2051, 2052, 2053, 2054, 2055, 2056, 2057, 2058};
  CUITextTable table;
  for (int language : {kLanguageEnglish, kLanguageGerman, kLanguageArabic}) {
    ASSERT_TRUE(table.Load(language, false));
    for (uint32_t id : ids) EXPECT_NE(table.Find(id), nullptr) << language << " " << id;
    EXPECT_EQ(table.Find(1), nullptr);
    EXPECT_EQ(table.Find(2003), nullptr);
  }
}

TEST(UITextTable, ArabicTextsDisplayAsArabicLetters) {
  CUITextTable table;
  ASSERT_TRUE(table.Load(kLanguageArabic, false));
  EXPECT_EQ(MarkupToPlain(*table.Find(2008)), u"\u0625\u0644\u063A\u0627\u0621");
}

// What a message box or a window title shows comes decoded, and an Arabic
// interview shows no Latin letter in any of its own texts but the program's name.
TEST(UITextTable, ShownTextsOfTheArabicTableAreArabicLetters) {
  ASSERT_TRUE(UITextTable().Load(kLanguageArabic, false));
  EXPECT_EQ(UIText(2), u"\u0625\u0644\u063A\u0627\u0621");
  for (uint32_t id : {2u, 1800u, 1801u, 1802u, 1803u, 1804u, 1805u, 1806u, 1807u, 2000u, 2002u, 2008u, 2009u, 2017u,
                      2018u, 2019u, 2020u, 2021u, 2030u, 2031u, 2032u, 2035u, 2036u, 2037u, 2040u, 2041u, 2042u,
                      2043u, 2044u, 2045u, 2050u, 2051u, 2052u, 2053u, 2054u, 2055u, 2056u, 2058u}) {
    std::u16string text = UIText(id);
    ReplaceAll(text, u"%s", u"");
    ReplaceAll(text, u"%i", u"");
    EXPECT_FALSE(text.empty()) << id;
    EXPECT_EQ(text.find(u"&#"), std::u16string::npos) << id;
    for (char16_t c : text) EXPECT_FALSE((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) << id;
  }
  ASSERT_TRUE(UITextTable().Load(kLanguageEnglish, false));
}

struct ParseCase {
  const char* what;
  std::string data;
  std::vector<std::pair<uint32_t, const char16_t*>> entries;  // null: no text
};

TEST(UITextTable, ParsesBothEncodingsLineByLine) {
  const ParseCase cases[] = {
      {"UTF-16 without byte-order mark: first line is the header",
       Utf16Le(u"1;english\n2;Cancel\n2002;N\u00E4chste"), {{1, nullptr}, {2, u"Cancel"}, {2002, u"N\u00E4chste"}}},
      {"UTF-16 with byte-order mark: first line is an entry", Utf16Le(u"\uFEFF5;five\n6;six\n"),
       {{5, u"five"}, {6, u"six"}}},
      {"UTF-16: four-digit references decoded, others kept", Utf16Le(u"1;x\n7;&#1573;&#65;&#12345;\n"),
       {{7, u"\u0625&#65;&#12345;"}}},
      {"8-bit with CR LF: no text ends with CR", "1;LANG\r\n3;drei\r\n4;vier \xE4\r\n",
       {{3, u"drei"}, {4, u"vier \u00E4"}}},
      {"8-bit: references kept", "1;L\n8;&#1573;\n", {{8, u"&#1573;"}}},
      {"first entry of an id wins, even without text", "1;L\n9;neun\n9;nine\n10;\n10;ten\n",
       {{9, u"neun"}, {10, nullptr}}},
      {"line without separator gives an entry without text", "1;L\n11\n12;x;y\n", {{11, nullptr}, {12, u"x;y"}}},
      {"lines whose id reads as 0 add nothing", "1;L\nabc;x\n0;y\n;z\n13;ok\n", {{13, u"ok"}, {0, nullptr}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    CUITextTable table;
    EXPECT_GT(table.Parse(c.data), 0);
    for (const auto& [id, text] : c.entries) {
      const std::u16string* found = table.Find(id);
      if (!text) {
        EXPECT_EQ(found, nullptr) << id;
      } else {
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(*found, text) << id;
      }
    }
  }
}

TEST(UITextTable, HeaderOnlyOrEmptyDataGivesNoEntry) {
  CUITextTable table;
  EXPECT_EQ(table.Parse(""), 0);
  EXPECT_EQ(table.Parse("1"), 0);
  EXPECT_EQ(table.Parse("1;LANG_X\r\n"), 0);
  EXPECT_EQ(table.Parse(Utf16Le(u"1;english\n")), 0);
}

TEST(UITextTable, TableNamesAreTwoUpperCaseHexDigits) {
  EXPECT_EQ(UITextTableName(7), u"L07");
  EXPECT_EQ(UITextTableName(9), u"L09");
  EXPECT_EQ(UITextTableName(1), u"L01");
  EXPECT_EQ(UITextTableName(0x0C), u"L0C");
}

TEST_F(ProgramFolderTest, LanguageWithoutTableFallsBackToEnglish) {
  MessageRecorder messages;
  CUITextTable table;
  EXPECT_FALSE(table.Load(0x0C, false));
  EXPECT_EQ(table.Find(2002), nullptr);
  EXPECT_TRUE(table.Load(0x0C, true));
  EXPECT_EQ(*table.Find(2002), u"Next");
  EXPECT_EQ(table.language_id(), 0x0C);
  EXPECT_TRUE(messages.lines().empty());
}

TEST_F(ProgramFolderTest, FileBesideTheProgramServesALanguageWithoutBuiltInTable) {
  WriteFile("PXView.L0C", "1;francais\r\n2002;Suivant\r\n");
  CUITextTable table;
  ASSERT_TRUE(table.Load(0x0C, true));
  EXPECT_EQ(*table.Find(2002), u"Suivant");
  EXPECT_EQ(table.Find(2009), nullptr);  // no mixing with the fallback
}

TEST_F(ProgramFolderTest, FileNameIsMatchedIgnoringCase) {
  WriteFile("pxview.l0c", Utf16Le(u"\uFEFF2002;Suivant\n"));
  CUITextTable table;
  ASSERT_TRUE(table.Load(0x0C, false));
  EXPECT_EQ(*table.Find(2002), u"Suivant");
}

TEST_F(ProgramFolderTest, FileBesideTheProgramDoesNotReplaceABuiltInTable) {
  WriteFile("PXView.L07", "1;x\r\n2002;Weiter\r\n");
  CUITextTable table;
  ASSERT_TRUE(table.Load(kLanguageGerman, false));
  EXPECT_EQ(*table.Find(2002), u"N\u00E4chste");
}

TEST_F(ProgramFolderTest, FileWithoutEntriesFallsBack) {
  WriteFile("PXView.L0C", "1;francais\r\n");
  CUITextTable table;
  ASSERT_TRUE(table.Load(0x0C, true));
  EXPECT_EQ(*table.Find(2002), u"Next");
}

TEST(UIText, ReadsTheProgramsTableAndIsEmptyForMissingTexts) {
  ASSERT_TRUE(UITextTable().Load(kLanguageGerman, true));
  EXPECT_EQ(UIText(2009), u"Zur\u00FCck");
  EXPECT_EQ(UIText(4711), u"");
  EXPECT_EQ(Format(UIText(2000), 3, 12), u"Seite: 3 von 12");
  ASSERT_TRUE(UITextTable().Load(kLanguageEnglish, true));
  EXPECT_EQ(UIText(2009), u"Back");
}

TEST(DeviceLanguage, LocaleNamesGivePrimaryLanguageNumbers) {
  const std::pair<const char*, int> cases[] = {
      {"de_DE.UTF-8", 0x07}, {"de", 0x07},      {"en_US.UTF-8", 0x09}, {"ar_EG", 0x01},
      {"fr_FR@euro", 0x0C},  {"nb_NO", 0x14},   {"pt_BR.UTF-8", 0x16}, {"C", 0x09},
      {"POSIX", 0x09},       {"C.UTF-8", 0x09}, {"", 0x09},            {"xx_YY", 0},
  };
  for (const auto& [locale, id] : cases) EXPECT_EQ(LanguageIdFromLocale(locale), id) << locale;
}

}  // namespace
}  // namespace px
