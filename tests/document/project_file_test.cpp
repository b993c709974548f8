// Project files read through the document, and the check that keeps a survey
// the file cannot hold from being converted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/project_file.h"
#include "document/survey_dump.h"
#include "document_fixture.h"
#include "items/item_choice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/message.h"
#include "presentation/ui_text.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// One row of a load table, shared by two tests that use xml differently: the first wraps it in a
// SURVEY element, the second takes it as the whole document. The outline is compared even when
// loads is false, so an empty list there demands that a failed load leaves no pages or position
// fields behind.
struct LoadCase {
  const char* what;
  const char* xml;
  bool loads;
  std::vector<std::string> outline;
  const char* message;  // part of the message shown, "" for none
};

TEST(ProjectFileLoad, SurveyElementAndPageElements) {
  // The version, keys and survey name are fixed here, so a case can only differ by the elements
  // under SURVEY.
  const std::string head = "<Parlomind version=\"1.0\"><SURVEY COMPANY_ID=\"PX\" SURVEY_ID=\"S1\" name=\"n\">";
  const std::string tail = "</SURVEY></Parlomind>";
  // Page numbers in the outline count only what stays in the page list: with B turned into a
  // position field, C moves up to "2 C". Without a pagelist attribute, hide="1" takes a question
  // or table out of the list but leaves a page element in it. With one, hide no longer matters: A
  // with pagelist="0" becomes a position field, while B with pagelist="1" stays as page 1.
  const LoadCase cases[] = {
      {"a hidden question or table becomes a position field, a hidden page stays",
       "<page name=\"A\"/><question name=\"B\" hide=\"1\"/><page name=\"C\" hide=\"1\"/>"
       "<table name=\"D\" hide=\"0\" col=\"1\"/><question name=\"gpsx\" hide=\"1\"/>",
       true, {"1 A", "2 C", "position B", "position D", "position gpsx"}, ""},
      {"the page-list mark decides over the hide flag",
       "<page name=\"A\" hide=\"1\" pagelist=\"0\"/><question name=\"B\" hide=\"1\" pagelist=\"1\"/>"
       "<table name=\"C\" col=\"1\" pagelist=\"1\"/>",
       true, {"1 B", "2 C", "position A"}, ""},
      {"unnamed pages are named by their numbers", "<page/><question/>", true, {"1 Q1", "2 Q2"}, ""},
      {"a text element under SURVEY stops the load", "<page name=\"A\"/><text/><page name=\"B\"/>", false, {},
       "element 2 (text) under SURVEY is not a page"},
      {"a table without col stops the load", "<page name=\"A\"/><table name=\"T\"/>", false, {},
       "element 2 (table) under SURVEY does not load"},
  };
  for (const LoadCase& c : cases) {
    MessageRecorder messages;
    CPXViewDoc document;
    std::istringstream in(head + c.xml + tail);
    // The survey is read from the stream; the name passed along is the one the error messages
    // show.
    EXPECT_EQ(document.Serialize(in, u"t.PX"), c.loads) << c.what;
    // In the failing cases page A stands before the bad element, yet the expected outline is
    // empty: pages read before the error must not stay in the survey.
    EXPECT_THAT(Outline(*document.GetSurvey()), ElementsAreArray(c.outline)) << c.what;
    if (*c.message) {
      // The count is asserted first because the next line indexes the list. A failed ASSERT leaves
      // the whole test, so later cases do not run.
      ASSERT_EQ(messages.lines().size(), 1u) << c.what;
      EXPECT_THAT(messages.lines()[0], HasSubstr(c.message)) << c.what;
    } else {
      EXPECT_THAT(messages.lines(), ElementsAre()) << c.what;
    }
  }
}

// Here the faults lie above the page level. Element names are case-sensitive, so a lower-case
// survey element counts as no SURVEY at all.
TEST(ProjectFileLoad, RootAndSurveyElement) {
  const LoadCase cases[] = {
      {"another version loads like 1.0",
       "<Parlomind version=\"2.0\"><SURVEY COMPANY_ID=\"PX\" SURVEY_ID=\"S1\"><page name=\"A\"/></SURVEY></Parlomind>",
       true, {"1 A"}, ""},
      {"another root", "<Survey><SURVEY COMPANY_ID=\"PX\" SURVEY_ID=\"S1\"><page/></SURVEY></Survey>", false, {},
       "root element is not Parlomind"},
      {"no SURVEY", "<Parlomind><survey COMPANY_ID=\"PX\" SURVEY_ID=\"S1\"/></Parlomind>", false, {},
       "no SURVEY element"},
      {"SURVEY without SURVEY_ID", "<Parlomind><SURVEY COMPANY_ID=\"PX\"><page/></SURVEY></Parlomind>", false, {},
       "lacks COMPANY_ID or SURVEY_ID"},
      {"not XML", "COMPANY_ID;SURVEY_ID", false, {}, "not a project file"},
  };
  for (const LoadCase& c : cases) {
    MessageRecorder messages;
    CPXViewDoc document;
    std::istringstream in(c.xml);
    EXPECT_EQ(document.Serialize(in, u"t.PX"), c.loads) << c.what;
    EXPECT_THAT(Outline(*document.GetSurvey()), ElementsAreArray(c.outline)) << c.what;
    if (*c.message) {
      ASSERT_EQ(messages.lines().size(), 1u) << c.what;
      EXPECT_THAT(messages.lines()[0], HasSubstr(c.message)) << c.what;
      // Each refusal must also name the file, whatever the reason was.
      EXPECT_THAT(messages.lines()[0], HasSubstr("t.PX")) << c.what;
    }
  }
}

// The SURVEY element has no children here: a survey without pages still loads.
TEST(ProjectFileLoad, KeysAndNameComeFromTheSurveyElement) {
  CPXViewDoc document;
  std::istringstream in("<Parlomind><SURVEY COMPANY_ID=\"C1\" SURVEY_ID=\"S9\" name=\"Umfrage\"/></Parlomind>");
  ASSERT_TRUE(document.Serialize(in, u"t.PX"));
  EXPECT_EQ(document.GetSurvey()->GetCompanyId(), u"C1");
  EXPECT_EQ(document.GetSurvey()->GetSurveyId(), u"S9");
  EXPECT_EQ(document.GetSurvey()->GetName(), u"Umfrage");
}

// A converted German survey speaks German wherever it is opened; a file
// written before the language was stored keeps the language shown.
TEST(ProjectFileLoad, TheSurveyLanguageSwitchesTheUiTexts) {
  // The %s marks where the language attribute goes, so the two files differ in nothing else.
  const std::string file = "<Parlomind><SURVEY COMPANY_ID=\"C1\" SURVEY_ID=\"S9\"%s><page/></SURVEY></Parlomind>";
  CPXViewDoc document;
  // Starting from English makes sure that German afterwards can only come from the load.
  UITextTable().Load(kLanguageEnglish, true);
  std::istringstream german(Replaced(file, "%s", " language=\"7\""));
  ASSERT_TRUE(document.Serialize(german, u"t.PX"));
  EXPECT_EQ(document.GetSurvey()->GetLanguage(), kLanguageGerman);
  EXPECT_EQ(UITextTable().language_id(), kLanguageGerman);

  // The load above left the table in German, so it is set back before the file without a language
  // is read.
  UITextTable().Load(kLanguageEnglish, true);
  std::istringstream old(Replaced(file, "%s", ""));
  ASSERT_TRUE(document.Serialize(old, u"t.PX"));
  EXPECT_EQ(UITextTable().language_id(), kLanguageEnglish);
}

// A leaf keeps its jump as an index; the dump names the page number one
// more, also for the largest index.
TEST(ProjectFileLoad, JumpNumbersBeyondThePagesReadBackAndDump) {
  // Both jumps point past the single page. The question's nextnr="5" is dumped unchanged as #5,
  // while the option's is an index and comes out one higher. 2147483647 is the largest 32-bit
  // signed value, so #2147483648 only appears if the addition is done in a wider type.
  CPXViewDoc document;
  std::istringstream in(
      "<Parlomind><SURVEY COMPANY_ID=\"C1\" SURVEY_ID=\"S9\"><question name=\"A\" nextnr=\"5\">"
      "<option id=\"N2\" nextnr=\"2147483647\"/></question></SURVEY></Parlomind>");
  ASSERT_TRUE(document.Serialize(in, u"t.PX"));
  std::string dump = DumpSurvey(*document.GetSurvey());
  EXPECT_THAT(dump, HasSubstr("name=\"A\" text=\"\" jump=#5 "));
  EXPECT_THAT(dump, HasSubstr("kind=6 id=N2 font=14 name=\"\" text=\"\" jump=#2147483648 "));
}

// The problem text also decides the expected result: an empty one means the conversion must
// succeed.
struct Change {
  const char* what;
  std::function<void(CUmfrage&)> apply;
  const char* problem;  // part of the reason, "" when the file holds the survey
};

// Changes to the loaded demo survey; only the survey as the file can carry it converts.
TEST(ProjectFileBytes, RefusesWhatTheFileCannotHoldFaithfully) {
  // The refusals show three different reasons: a file that would not read back, one that reads
  // back as a different survey, and a name that cannot be written at all. GetPage counts from 0
  // while the message counts from 1, so GetPage(0) is reported as page 1. The cases depend on the
  // demo's layout: index 4 must hold an input field, and index 6 must be a table because of the
  // unchecked static_cast.
  const Change changes[] = {
      {"the demo as it is", [](CUmfrage&) {}, ""},
      {"a text beyond the reader's lookahead",
       [](CUmfrage& s) { s.GetPage(0)->SetText(std::u16string(5000, u'x')); }, "would not read back"},
      {"a text holding ]]>", [](CUmfrage& s) { s.GetPage(0)->SetText(u"a ]]> b"); }, "read back as: page 1"},
      {"a double quote in a name", [](CUmfrage& s) { s.GetPage(1)->SetName(u"La\"den"); }, "cannot be written"},
      {"a condition on an input field",
       [](CUmfrage& s) { s.GetPage(4)->GetNthOfKind(kItemEdit, 0)->SetCondition(u"return 1;"); }, ""},
      {"a hidden question stays in the page list", [](CUmfrage& s) { s.GetPage(2)->SetHidden(true); }, ""},
      {"a row kept from saving", [](CUmfrage& s) { s.GetPage(6)->NoSaveRow(u"1"); }, ""},
      {"a raised column width",
       [](CUmfrage& s) { static_cast<CItemTable*>(s.GetPage(6))->RaiseColumnWidth(500); }, ""},
      {"another language", [](CUmfrage& s) { s.SetLanguage(9); }, ""},
      {"a hidden answer is kept", [](CUmfrage& s) { s.GetPage(2)->GetItem(1, true)->SetHidden(true); }, ""},
  };
  for (const Change& c : changes) {
    MessageRecorder messages;
    CUmfrage survey;
    bool logic = false;
    // The demo is loaded afresh for each case, since apply changes the survey in place and one
    // change must not leak into the next.
    ASSERT_TRUE(survey.Open(Utf8ToUtf16(std::string(PX_SOURCE_DIR) + "/resources/demo/Baeckerei.csv"), &logic));
    c.apply(survey);
    std::string bytes;
    std::u16string problem;
    // An empty problem has the terminating zero as its first character, so !*c.problem is true
    // exactly for the surveys that should convert.
    EXPECT_EQ(ProjectFileBytes(survey, &bytes, &problem), !*c.problem) << c.what;
    EXPECT_THAT(Utf16ToUtf8(problem), HasSubstr(c.problem)) << c.what;
  }
}

// Both ways of saving are tried on the same document, to the stream and to a path, and neither may
// leave partial output.
TEST(ProjectFileSave, RefusedItemWritesNothing) {
  MessageRecorder messages;
  CPXViewDoc document;
  std::istringstream in("<Parlomind><SURVEY COMPANY_ID=\"PX\" SURVEY_ID=\"S1\"><page name=\"A\"/></SURVEY></Parlomind>");
  ASSERT_TRUE(document.Serialize(in, u"t.PX"));
  document.GetSurvey()->GetPage(0)->SetText(u"ok");
  // The quotes are set after loading, so the document starts valid and only this name can cause
  // the refusal.
  document.GetSurvey()->GetPage(0)->SetName(u"\"A\"B");
  std::ostringstream out;
  EXPECT_FALSE(document.Serialize(out));
  // An empty stream shows that the refusal comes before the first byte is written.
  EXPECT_EQ(out.str(), "");
  testing::TempFolder folder;
  std::u16string problem;
  EXPECT_FALSE(document.OnSaveDocument(TextFromPath(folder.path() / "t.PX"), &problem));
  // The folder is new, so any entry in it would come from the refused save, be it an empty t.PX or
  // a leftover under another name.
  EXPECT_TRUE(FolderNames(folder.path()).empty());
}

}  // namespace
}  // namespace px
