/*
 * Covers the scripts a page carries and the runner beneath them. A page stores script text through
 * its setters; the print script's result is put into the page text, the "this" script's result
 * decides whether the page shows, and the set script's result is ignored. The last tests call
 * RunScript on the survey directly, for the built-ins and for the life of variables. Script
 * failures on a page leave it usable, and the tests read the reported line from MessageRecorder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "items/item_helpers.h"
#include "platform/message.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One value is available, so only the first integer conversion is replaced, with its width and
// zero padding: "%03d%%" and 3 give "003%". A "%s", a second "%i" and a lone "%" at the end stay
// as written.
TEST(PrintFormat, FirstIntegerConversionTakesTheResult) {
  struct Case {
    const char16_t* text;
    const char16_t* shown;
  } cases[] = {
      {u"You have %i points", u"You have 3 points"},
      {u"%s and %i", u"%s and 3"},
      {u"%03d%%", u"003%"},
      {u"%i then %i", u"3 then %i"},
      {u"%-4i|", u"3   |"},
      {u"100%", u"100%"},
      {u"no conversion", u"no conversion"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPrintText(c.text, 3), c.shown) << Utf16ToUtf8(c.text);
}

TEST(PageScripts, DisplayTextUsesThePrintScript) {
  MessageRecorder messages;
  CUmfrage survey;
  CItemPage* page = AddPage<CItemPage>(survey, u"P");
  page->SetText(u"Page %i of 9");
  // Without a script the text is not formatted at all, so the "%i" remains visible.
  EXPECT_EQ(page->GetDisplayText(), u"Page %i of 9");
  page->SetPrintScript(u"  return 3;  ");
  // The print script is trimmed when set, unlike the next script further down.
  EXPECT_EQ(page->GetPrintScript(), u"return 3;");
  EXPECT_EQ(page->GetDisplayText(), u"Page 3 of 9");
  page->SetPrintScript(u"return");
  // A failing script falls back to the unformatted text.
  EXPECT_EQ(page->GetDisplayText(), u"Page %i of 9");
  EXPECT_THAT(messages.lines(), ElementsAre("[PXView] ERROR: Syntax Print"));
}

// Exactly 1 shows the page; 0 and 2 both skip it. A script that fails leaves the page showing and
// reports one line, so a typing error does not make a page vanish.
TEST(PageScripts, ThisScriptDecidesWhetherThePageShows) {
  struct Case {
    const char16_t* script;
    bool shows;
    bool message;
  } cases[] = {{u"", true, false},
               {u"return 1;", true, false},
               {u"return 0;", false, false},
               {u"return 2;", false, false},
               {u"return (1;", true, true}};
  for (const Case& c : cases) {
    MessageRecorder messages;
    CUmfrage survey;
    CItemPage* page = AddPage<CItemPage>(survey, u"P");
    page->SetThisScript(c.script);
    EXPECT_EQ(page->ThisScriptShows(), c.shows) << Utf16ToUtf8(c.script);
    if (c.message) {
      EXPECT_THAT(messages.lines(), ElementsAre("[PXView] ERROR: Syntax thisQ"));
    } else {
      EXPECT_THAT(messages.lines(), IsEmpty());
    }
  }
}

TEST(PageScripts, SetScriptReportsOnlyFailures) {
  MessageRecorder messages;
  CUmfrage survey;
  CItemPage* page = AddPage<CItemPage>(survey, u"P");
  page->RunSetScript();
  page->SetSetScript(u"return 5;");
  page->RunSetScript();
  page->SetSetScript(u"int x = ;");
  page->RunSetScript();
  // Three runs, one message: the empty script and the one returning 5 are silent.
  EXPECT_THAT(messages.lines(), ElementsAre("[PXView] ERROR: Syntax setBefore"));
}

TEST(PageScripts, NextScriptIsStoredUnchanged) {
  CItemPage page(nullptr);
  page.SetNextScript(u"  return 2; ");
  EXPECT_EQ(page.GetNextScript(), u"  return 2; ");
}

TEST(ScriptRunner, BuiltinsAreBoundToTheSurvey) {
  MessageRecorder messages;
  CUmfrage survey;
  AddPage<CItemPage>(survey, u"Q1");
  int value = 0;
  ASSERT_TRUE(survey.RunScript(u"return GetPageNr( 'Q1')+1;", &value));
  // GetPageNr counts from 1, so the first page gives 1 and the sum is 2.
  EXPECT_EQ(value, 2);
  ASSERT_TRUE(survey.RunScript(u"return GetPageNr('Q2');", &value));
  EXPECT_EQ(value, -1);  // a failing built-in answers -1 and the script goes on
  EXPECT_THAT(messages.lines(), ElementsAre("[GetPagePerValuename] Q2"));
  // This call ends the run itself with false, unlike the failed lookup above, which only yields
  // -1.
  EXPECT_FALSE(survey.RunScript(u"return GetAnswer('x');", &value));
}

TEST(ScriptRunner, VariablesDoNotSurviveARun) {
  CUmfrage survey;
  int value = 0;
  ASSERT_TRUE(survey.RunScript(u"int x = 4; return x;", &value));
  EXPECT_EQ(value, 4);
  // x was declared in the run before; each run starts without variables, so the name is unknown
  // here.
  EXPECT_FALSE(survey.RunScript(u"return x;", &value));
}

}  // namespace
}  // namespace px
