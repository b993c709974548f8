// The logic file's item commands, applied by Open to answers.csv: the
// question opts (options yes, no), boxes (checkboxes; the third is named
// extra), fields (a text field, numeric age and kids), the table grid (3 x 3)
// and the text page end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "device/settings_keys.h"
#include "items/item_choice.h"
#include "items/item_table.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/settings_store.h"
#include "survey/logic_fixture.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

CItemPage* Page(CUmfrage& survey, const char16_t* name) { return survey.FindPageByName(name); }
CItemTable* Grid(CUmfrage& survey) { return static_cast<CItemTable*>(Page(survey, u"grid")); }
// Goes through Page without a null check, so the page must exist; after a failed load none does.
// In a table, position runs through the cells row by row: with 3 columns, cell (2, 0) is 2 * 3 + 0
// = 6.
CItem* Child(CUmfrage& survey, const char16_t* page, int position) {
  return Page(survey, page)->GetItem(position, true);
}

// Points the program folder at a fresh folder, with or without "paper".
class ProgramFolderGuard {
 public:
  // A file named Paper in the folder is what switches the program to paper mode, where random
  // orders have no effect.
  explicit ProgramFolderGuard(bool paper) {
    if (paper) folder_.Write("Paper", "");
    // The last argument 1 overwrites a value the variable may already have, so the test does not
    // depend on the machine's own setting.
    setenv("PXVIEW_PROGRAM_DIR", folder_.path().c_str(), 1);
  }
  // Runs before folder_ is destroyed, so the variable does not outlive it. It is removed, not put
  // back to an earlier value, so guards must not be nested.
  ~ProgramFolderGuard() { unsetenv("PXVIEW_PROGRAM_DIR"); }

 private:
  testing::TempFolder folder_;
};

// One load with its logic rows. The field what becomes the test's name, which GoogleTest limits to
// letters, digits and underscores and wants unique within a suite. Without check, the messages and
// the outcome of the load are still tested.
struct CommandCase {
  const char* what;
  std::vector<std::string> rows;
  std::vector<std::string> messages;  // a failed load ends with "ERROR LOGIC!"
  std::function<void(CUmfrage&)> check = nullptr;  // on the loaded survey
};

class Commands : public ::testing::TestWithParam<CommandCase> {
 protected:
  void SetUp() override { SetSettingsStore(&settings_); }
  void TearDown() override { SetSettingsStore(nullptr); }
  MemorySettingsStore settings_;
};

TEST_P(Commands, ConfigureTheSurveyOrFailTheLoad) {
  const CommandCase& c = GetParam();
  // Paper mode must be off, or the rndRow and rndBlock cases would find no effect.
  ProgramFolderGuard program(false);
  MessageRecorder messages;
  LogicSurvey s;
  // The expected outcome is not stored in the case but read from its last message: a case with no
  // messages, or with another last line, must load.
  bool loads = c.messages.empty() || c.messages.back() != "[PXView] ERROR LOGIC!";
  EXPECT_EQ(s.Load("answers.csv", LogicFile(c.rows)), loads);
  // The file counts as found even if one of its rows fails the load.
  EXPECT_TRUE(s.logic_found);
  EXPECT_THAT(messages.lines(), ElementsAreArray(c.messages));
  // The checks look up pages and use them at once, so they may run only on a survey that loaded.
  if (loads && c.check) c.check(s.survey);
  if (!loads) {
    // A failed load leaves an empty survey, not one that lacks some of its rules.
    EXPECT_EQ(s.survey.GetPageCount(), 0);
  }
}

// The Commands test spells this text out again to decide whether a load should succeed; change
// both together.
const char* kLogicError = "[PXView] ERROR LOGIC!";

// A row reads type, page, item, code. For thisQ, set and print the blanks around the script are
// cut off, while nextQ keeps them. A script for a missing page gives the lookup message and then
// the final one; thisItem adds a message of its own between them.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Commands,
    ::testing::Values(
        CommandCase{"thisQ_is_trimmed", {"thisQ;opts;;  return 0;  "}, {},
                    [](CUmfrage& s) { EXPECT_EQ(Page(s, u"opts")->GetThisScript(), u"return 0;"); }},
        CommandCase{"nextQ_is_kept_as_written", {"nextQ;opts;; return 2; "}, {},
                    [](CUmfrage& s) { EXPECT_EQ(Page(s, u"opts")->GetNextScript(), u" return 2; "); }},
        CommandCase{"set_and_print_are_trimmed", {"set;opts;; SetCheck('opts', o, 0); ", "print;end;; return 3; "},
                    {},
                    [](CUmfrage& s) {
                      EXPECT_EQ(Page(s, u"opts")->GetSetScript(), u"SetCheck('opts', o, 0);");
                      EXPECT_EQ(Page(s, u"end")->GetPrintScript(), u"return 3;");
                    }},
        CommandCase{"script_of_a_missing_page", {"thisQ;nowhere;;return 0;"},
                    {"[GetPagePerValuename] nowhere", kLogicError}},
        CommandCase{"thisItem_by_position_and_name", {"thisItem;opts;1;return 0;", "thisItem;boxes;extra;return 1;"},
                    {},
                    [](CUmfrage& s) {
                      // Item 1 is given by number, counted from 0; extra is the name of the third
                      // checkbox, hence position 2.
                      EXPECT_EQ(Child(s, u"opts", 1)->GetCondition(), u"return 0;");
                      EXPECT_EQ(Child(s, u"boxes", 2)->GetCondition(), u"return 1;");
                    }},
        CommandCase{"thisItem_position_counts_input_fields_without_choices", {"thisItem;fields;2;return 0;"}, {},
                    [](CUmfrage& s) { EXPECT_EQ(Child(s, u"fields", 2)->GetCondition(), u"return 0;"); }},
        CommandCase{"thisItem_on_a_page_without_answers", {"thisItem;end;0;return 1;"},
                    {"[PXView] ERROR: thisItem", kLogicError}},
        CommandCase{"thisItem_on_a_missing_page", {"thisItem;nowhere;0;return 1;"},
                    {"[GetPagePerValuename] nowhere", "[PXView] ERROR: thisItem", kLogicError}}),
    [](const auto& info) { return std::string(info.param.what); });

// The number in rndRow is kept as the fixed count, and -1 is accepted too. On a text page the row
// fails with the final message alone, on a missing page with one that names the page.
INSTANTIATE_TEST_SUITE_P(
    Orders, Commands,
    ::testing::Values(
        CommandCase{"rndRow_on_a_question_and_a_table", {"rndRow;boxes;2;", "rndRow;grid;-1;"}, {},
                    [](CUmfrage& s) {
                      EXPECT_TRUE(Page(s, u"boxes")->GetRandomRows());
                      EXPECT_EQ(Page(s, u"boxes")->GetFixedCount(), 2);
                      EXPECT_EQ(Page(s, u"grid")->GetFixedCount(), -1);
                    }},
        CommandCase{"rndRow_on_a_text_page_fails_silently", {"rndRow;end;1;"}, {kLogicError}},
        CommandCase{"rndRow_on_a_missing_page", {"rndRow;nowhere;1;"},
                    {"[GetPagePerValuename] nowhere", "[PXView] ERROR: rndRow(nowhere)", kLogicError}},
        CommandCase{"rndBlock_appends_names_without_blanks", {"rndBlock;opts; boxes , fields;", "rndBlock;opts;end;"},
                    {},
                    [](CUmfrage& s) {
                      // The second rndBlock row for opts adds end to the list instead of replacing
                      // it.
                      EXPECT_THAT(Page(s, u"opts")->GetRandomBlocks(), ElementsAre(u"boxes", u"fields", u"end"));
                    }}),
    [](const auto& info) { return std::string(info.param.what); });

// Pages named in hideItems and showItems must exist and fit the size of the listing page, or the
// load fails; a page may list itself, as opts does. Numbers in hideEdit and hideItem count from 0,
// so with the three input fields of fields, 3 is already too many. The hideItem message repeats
// the item as written, blank included.
INSTANTIATE_TEST_SUITE_P(
    Visibility, Commands,
    ::testing::Values(
        // opts has 2 choices: a table with 3 rows fits its hide-items, not its show-items.
        CommandCase{"hideItems_lists_pages", {"hideItems;opts;grid, opts;"}, {},
                    [](CUmfrage& s) { EXPECT_THAT(Page(s, u"opts")->GetHideItems(), ElementsAre(u"grid", u"opts")); }},
        CommandCase{"hideItems_of_another_choice_count", {"hideItems;opts;boxes;"},
                    {"[SetHideItems Frage ungleich!] boxes", "[PXView] ERROR: hideItems", kLogicError}},
        CommandCase{"hideItems_without_names", {"hideItems;opts;;x"}, {"[PXView] ERROR: hideItems", kLogicError}},
        // A page no one has would be looked up at every layout and its rule never hold.
        CommandCase{"hideItems_naming_a_missing_page", {"hideItems;opts;opts,nowhere;"},
                    {"[GetPagePerValuename] nowhere", "[PXView] ERROR: hideItems", kLogicError}},
        CommandCase{"showItems_naming_a_missing_page", {"showItems;opts;nowhere;"},
                    {"[GetPagePerValuename] nowhere", "[PXView] ERROR: showItems", kLogicError}},
        CommandCase{"showItems_lists_pages", {"showItems;opts;opts;"}, {},
                    [](CUmfrage& s) { EXPECT_THAT(Page(s, u"opts")->GetShowItems(), ElementsAre(u"opts")); }},
        CommandCase{"showItems_of_another_row_count", {"showItems;opts;grid;"},
                    {"[SetShowItems Tab ungleich!] grid", "[PXView] ERROR: showItems", kLogicError}},
        CommandCase{"reset_and_hide_set_flags", {"reset;opts;1;", "hide;end;;x"}, {},
                    [](CUmfrage& s) {
                      EXPECT_TRUE(Page(s, u"opts")->GetReset());
                      EXPECT_TRUE(Page(s, u"end")->IsHidden());
                      // One hide row sets this flag together with IsHidden.
                      EXPECT_TRUE(Page(s, u"end")->GetNoBack());
                    }},
        CommandCase{"reset_without_item_or_code_is_not_considered", {"reset;opts;;"}, {kLogicError}},
        CommandCase{"hideEdit_hides_the_nth_input_field", {"hideEdit;fields;1;"}, {},
                    [](CUmfrage& s) {
                      EXPECT_FALSE(Child(s, u"fields", 0)->IsHidden());
                      EXPECT_TRUE(Child(s, u"fields", 1)->IsHidden());
                    }},
        CommandCase{"hideEdit_beyond_the_fields", {"hideEdit;fields;3;"}, {"[PXView] ERROR: hideEdit", kLogicError}},
        CommandCase{"hideItem_by_number_and_quoted_name", {"hideItem;opts;1;", "hideItem;boxes;'extra';"}, {},
                    [](CUmfrage& s) {
                      // The item may be a number or a quoted name; the quotes are not part of the
                      // name.
                      EXPECT_TRUE(Child(s, u"opts", 1)->IsHidden());
                      EXPECT_TRUE(Child(s, u"boxes", 2)->IsHidden());
                      EXPECT_FALSE(Child(s, u"boxes", 0)->IsHidden());
                    }},
        CommandCase{"hideItem_beyond_the_answers", {"hideItem;boxes; 7;"},
                    {"[PXView] ERROR: SetHideItem N2, ' 7'", kLogicError}},
        CommandCase{"removeSel_marks_the_checkbox", {"removeSel;boxes;extra;"}, {},
                    [](CUmfrage& s) {
                      // The cast itself checks nothing; it holds because the items of boxes are
                      // checkboxes.
                      EXPECT_TRUE(static_cast<CItemCheckbox*>(Child(s, u"boxes", 2))->GetRemoveSelection());
                    }},
        CommandCase{"removeSel_of_a_missing_child", {"removeSel;boxes;nothing;"},
                    {"[PXView] ERROR: removeSel", kLogicError}},
        CommandCase{"removeSel_on_a_missing_page", {"removeSel;nowhere;extra;"},
                    {"[GetPagePerValuename] nowhere", kLogicError}}),
    [](const auto& info) { return std::string(info.param.what); });

// Row numbers include the header and count from 0, so in the 3 x 3 grid 2 is the last row and 3
// fails. The commands here want a table and fail on a page of another kind. columnsize also
// refuses a width that is not greater than the present one, so 500 is taken and 0 is not.
INSTANTIATE_TEST_SUITE_P(
    Tables, Commands,
    ::testing::Values(
        CommandCase{"hideRow_hides_the_rows_first_cell", {"hideRow;grid;2;"}, {},
                    [](CUmfrage& s) {
                      // Row 2 starts at child 2 * 3 + 0 = 6. That first cell carries the flag for
                      // the row; its neighbour 7 does not.
                      EXPECT_TRUE(Child(s, u"grid", 6)->IsHidden());
                      EXPECT_FALSE(Child(s, u"grid", 7)->IsHidden());
                    }},
        CommandCase{"hideRow_beyond_the_rows", {"hideRow;grid;3;"}, {"[PXView] ERROR: hideRow", kLogicError}},
        CommandCase{"hideRow_on_a_question", {"hideRow;opts;1;"}, {"[PXView] ERROR: hideRow", kLogicError}},
        CommandCase{"hideRow_on_a_missing_page", {"hideRow;nowhere;1;"},
                    {"[GetPagePerValuename] nowhere", "[PXView] ERROR: hideRow", kLogicError}},
        CommandCase{"nosaveRow_unsaves_the_rows_answers", {"nosaveRow;grid;1;"}, {},
                    [](CUmfrage& s) {
                      // Row 1 covers children 3 to 5. Child 3 is the label, a text and not an
                      // answer, so the command works on 4 and 5; 7 belongs to row 2 and stays
                      // saved. Row 0 holds nothing but texts, which is why nosaveRow fails there.
                      EXPECT_TRUE(Child(s, u"grid", 3)->GetKind() == kItemText);
                      EXPECT_FALSE(Child(s, u"grid", 4)->IsSaved());
                      EXPECT_FALSE(Child(s, u"grid", 5)->IsSaved());
                      EXPECT_TRUE(Child(s, u"grid", 7)->IsSaved());
                    }},
        CommandCase{"nosaveRow_of_text_only", {"nosaveRow;grid;0;"}, {"[PXView] ERROR: nosaveRow", kLogicError}},
        CommandCase{"nosaveRow_on_a_missing_page", {"nosaveRow;nowhere;1;"},
                    {"[GetPagePerValuename] nowhere", "[PXView] ERROR: nosaveRow", kLogicError}},
        CommandCase{"columnsize_raises_the_width", {"columnsize;grid;;500"}, {},
                    [](CUmfrage& s) { EXPECT_EQ(Grid(s)->GetColumnWidth(), 500); }},
        CommandCase{"columnsize_not_greater", {"columnsize;grid;;0"}, {"[PXView] ERROR: columnsize", kLogicError}},
        CommandCase{"columnsize_on_a_question", {"columnsize;opts;;500"},
                    {"[PXView] ERROR: columnsize - TAB only!", kLogicError}},
        CommandCase{"columnsize_on_a_missing_page", {"columnsize;nowhere;;500"},
                    {"[GetPagePerValuename] nowhere", "[PXView] ERROR: columnsize - TAB only!", kLogicError}},
        CommandCase{"tabhead_sets_the_header_repeat", {"tabhead;grid;3;"}, {},
                    [](CUmfrage& s) { EXPECT_EQ(Grid(s)->GetHeaderRepeat(), 3); }},
        CommandCase{"tabhead_on_a_text_page", {"tabhead;end;3;"}, {"[PXView] ERROR: tabhead - TAB only!", kLogicError}}),
    [](const auto& info) { return std::string(info.param.what); });

// setFont changes what FontFace returns and needs no existing page, and the quotes around Tahoma
// are removed. Type names are case-sensitive, so thisq is unknown. A row needs a page and at least
// an item or a code; one that lacks these fails the load with the final message alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, Commands,
    ::testing::Values(
        CommandCase{"setFont_names_no_page", {"setFont;any;;'Tahoma'"}, {},
                    [](CUmfrage&) { EXPECT_EQ(FontFace(), u"Tahoma"); }},
        CommandCase{"unknown_type_fails_silently", {"thisq;opts;;return 0;"}, {kLogicError}},
        CommandCase{"row_without_item_and_code_is_not_considered", {"thisQ;opts;;"}, {kLogicError}},
        CommandCase{"row_without_page_is_not_considered", {"thisQ;;;return 0;"}, {kLogicError}},
        // A failing row does not stop the others; each shows its own message once.
        CommandCase{"two_failing_rows_two_messages",
                    {"hideRow;opts;1;", "thisQ;opts;;return 1;", "columnsize;grid;;0"},
                    {"[PXView] ERROR: hideRow", "[PXView] ERROR: columnsize", kLogicError}}),
    [](const auto& info) { return std::string(info.param.what); });

struct LogicText {
  const char* what;
  const char* text;
  bool loads;
};

class LogicFileForms : public ::testing::TestWithParam<LogicText> {};

TEST_P(LogicFileForms, ColumnsAreFoundByName) {
  const LogicText& c = GetParam();
  ProgramFolderGuard program(false);
  MessageRecorder messages;
  LogicSurvey s;
  EXPECT_EQ(s.Load("answers.csv", c.text), c.loads);
  if (c.loads) {
    // The forms that load carry the same rule, so one check serves them: the script must reach
    // opts without the quotes of its CSV field.
    EXPECT_EQ(Page(s.survey, u"opts")->GetThisScript(), u"return 0;");
    EXPECT_THAT(messages.lines(), ElementsAre());
  } else {
    EXPECT_THAT(messages.lines(), ElementsAre(kLogicError));
  }
}

// The header names decide where each value is read, so the order may change and the extra columns
// X and Y are passed over. Without an ITEM column the load fails, although the item is empty in
// the other forms too.
INSTANTIATE_TEST_SUITE_P(
    Texts, LogicFileForms,
    ::testing::Values(LogicText{"table_order", "TYPE;PAGE;ITEM;CODE\r\nthisQ;opts;;\"return 0;\"\r\n", true},
                      LogicText{"reversed", "CODE;ITEM;PAGE;TYPE\r\n\"return 0;\";;opts;thisQ\r\n", true},
                      LogicText{"extra_columns", "X;CODE;TYPE;Y;PAGE;ITEM\r\n1;\"return 0;\";thisQ;2;opts;\r\n", true},
                      LogicText{"comma_separated", "TYPE,PAGE,ITEM,CODE\r\nthisQ,opts,,return 0;\r\n", true},
                      LogicText{"no_item_column", "TYPE;PAGE;CODE\r\nthisQ;opts;\"return 0;\"\r\n", false}),
    [](const auto& info) { return std::string(info.param.what); });

// A header without rows is a valid logic file: it is found, sets no script and does not fail the
// load.
TEST(LogicFileApplied, NoRowsIsNoCommand) {
  ProgramFolderGuard program(false);
  LogicSurvey s;
  ASSERT_TRUE(s.Load("answers.csv", "TYPE;PAGE;ITEM;CODE\r\n"));
  EXPECT_TRUE(s.logic_found);
  EXPECT_EQ(Page(s.survey, u"opts")->GetThisScript(), u"");
}

// A logic file the reader cannot read must not let the survey run without it.
TEST(LogicFileApplied, MalformedFileFailsTheLoad) {
  MessageRecorder messages;
  LogicSurvey s;
  // The quote before return is not closed, so the field has no proper end.
  EXPECT_FALSE(s.Load("answers.csv", "TYPE;PAGE;ITEM;CODE\r\nthisQ;opts;;\"return 0;\r\n"));
  // A fatal check, because the next lines index into the list. The reader's message, which names
  // the file, must come before the final one.
  ASSERT_EQ(messages.lines().size(), 2u);
  EXPECT_THAT(messages.lines()[0], ::testing::HasSubstr("answers.pxl"));
  EXPECT_EQ(messages.lines()[1], kLogicError);
  EXPECT_EQ(s.survey.GetPageCount(), 0);
}

TEST(LogicFileApplied, AbsentFileIsNoError) {
  LogicSurvey s;
  // The empty text means that there is no logic file, in contrast to a file with just its header
  // line.
  EXPECT_TRUE(s.Load("answers.csv", ""));
  EXPECT_FALSE(s.logic_found);
}

// The device ignores the case of names: Brand.CSV in Surveys finds its
// logic file whatever the case of the folder and file names on disk.
TEST(LogicFileApplied, FoundWhateverTheCaseOfItsName) {
  for (const char* logic_name : {"Surveys/brand.pxl", "Surveys/BRAND.PXL", "Surveys/Brand.Pxl"}) {
    ProgramFolderGuard program(false);
    MessageRecorder messages;
    auto folder = SurveyFolder();
    std::string survey_text;
    ASSERT_TRUE(ReadWholeFile(std::filesystem::path(PX_TEST_DATA_DIR) / "survey/logic/answers.csv", &survey_text));
    std::filesystem::path survey_path = folder->Write("Surveys/Brand.CSV", survey_text);
    folder->Write(logic_name, LogicFile({"thisQ;opts;;return 0;"}));
    // Opened directly instead of through LogicSurvey, since this test chooses the file names
    // itself.
    CUmfrage survey;
    bool found = false;
    ASSERT_TRUE(survey.Open(Utf8ToUtf16(survey_path.string()), &found)) << logic_name;
    EXPECT_TRUE(found) << logic_name;
    EXPECT_EQ(Page(survey, u"opts")->GetThisScript(), u"return 0;") << logic_name;
  }
}

// "csv" in a folder's name stays: the logic file lies beside the survey file,
// and a survey in such a folder must not run without it.
TEST(LogicFileApplied, CsvInAFolderNameStays) {
  // Changing each csv in the path, not just the extension, would turn these folders into pxlFiles,
  // pxl_files and my.pxl.
  for (const char* folder_name : {"CsvFiles", "csv_files", "my.csv"}) {
    auto folder = SurveyFolder();
    std::string survey_text;
    ASSERT_TRUE(ReadWholeFile(std::filesystem::path(PX_TEST_DATA_DIR) / "survey/logic/answers.csv", &survey_text));
    std::filesystem::path survey_path = folder->Write(std::filesystem::path(folder_name) / "s.csv", survey_text);
    // Decoys where such a change would lead, found whatever their case. Their script returns 9, so
    // the check below tells them from the right file. For my.csv there is no decoy; a wrong path
    // would show there as a logic file not found.
    folder->Write("pxlfiles/s.pxl", LogicFile({"thisQ;opts;;return 9;"}));
    folder->Write("pxl_files/s.pxl", LogicFile({"thisQ;opts;;return 9;"}));
    folder->Write(std::filesystem::path(folder_name) / "S.PXL", LogicFile({"thisQ;opts;;return 0;"}));
    CUmfrage survey;
    bool found = false;
    ASSERT_TRUE(survey.Open(Utf8ToUtf16(survey_path.string()), &found)) << folder_name;
    EXPECT_TRUE(found) << folder_name;
    EXPECT_EQ(Page(survey, u"opts")->GetThisScript(), u"return 0;") << folder_name;
  }
}

// With "paper" beside the program the survey keeps its order: random rows
// and blocks are accepted without effect.
TEST(LogicFileApplied, PaperModeAcceptsRandomOrdersWithoutEffect) {
  for (bool paper : {false, true}) {
    ProgramFolderGuard program(paper);
    MessageRecorder messages;
    LogicSurvey s;
    // Must hold in both rounds: paper mode ignores the commands but does not treat them as errors.
    ASSERT_TRUE(s.Load("answers.csv", LogicFile({"rndBlock;opts;boxes,fields,end;", "rndRow;boxes;1;"})));
    // Without paper the three names boxes, fields and end are counted; with it the list stays
    // empty.
    EXPECT_EQ(Page(s.survey, u"opts")->GetRandomBlockCount(), paper ? 0 : 3) << paper;
    EXPECT_EQ(Page(s.survey, u"boxes")->GetRandomRows(), !paper) << paper;
    // A fixed seed makes the numbers of std::rand the same on each run, so a failure can be
    // repeated.
    std::srand(1);
    s.survey.NextPage();
    // The order is checked in paper mode alone, because without it the order may depend on the
    // random numbers.
    if (paper) {
      EXPECT_EQ(s.PageNames(), "opts boxes fields grid end");
    }
    EXPECT_THAT(messages.lines(), ElementsAre());
  }
}

}  // namespace
}  // namespace px
