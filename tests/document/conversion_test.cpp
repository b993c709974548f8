// Opening a survey definition file through the document: conversion into a
// project file when a logic file came with it, and what a failed conversion
// leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "document/document.h"
#include "document/survey_dump.h"
#include "document_fixture.h"
#include "items/item_page.h"
#include "platform/message.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test gets its own folder and message recorder, so the exact set of file names and the exact
// list of messages can be compared.
class Conversion : public ::testing::Test {
 protected:
  std::u16string Path(const std::string& name) const { return TextFromPath(folder_.path() / name); }

  testing::TempFolder folder_;
  MessageRecorder messages_;
};

// Opening loads the csv, writes the project file and switches the document to its path; the csv
// goes away while the logic file stays. A second document then opens the project file, so its
// content cannot come from the first one's memory.
TEST_F(Conversion, SurveyWithLogicFileBecomesAProjectFileThatReloadsIntoTheSameSurvey) {
  folder_.Write("Baeckerei.csv", testing::DemoSurveyBytes());
  folder_.Write("Baeckerei.pxl", testing::DemoLogicBytes());
  CPXViewDoc document;
  ASSERT_TRUE(document.OnOpenDocument(Path("Baeckerei.csv")));
  EXPECT_THAT(messages_.lines(), ElementsAre());
  EXPECT_EQ(FolderNames(folder_.path()), (std::set<std::string>{"Baeckerei.PX", "Baeckerei.pxl"}));
  EXPECT_EQ(document.GetPathName(), Path("Baeckerei.PX"));
  EXPECT_FALSE(document.IsModified());

  CPXViewDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(Path("Baeckerei.PX")));
  // Equal dumps alone would also pass if both documents had lost the same page; the fixed outline
  // and ids below rule that out.
  EXPECT_EQ(DumpSurvey(*reopened.GetSurvey()), DumpSurvey(*document.GetSurvey()));
  EXPECT_THAT(Outline(*reopened.GetSurvey()),
              ElementsAre("1 Willkommen", "2 Laden", "3 Haeufigkeit", "4 Produkte", "5 Haushalt", "6 Anregungen",
                          "7 Zufriedenheit", "8 Wartezeit", "9 Schaufenster", "10 Kommentar", "11 Ende", "position [GPS]"));
  EXPECT_EQ(reopened.GetSurvey()->GetCompanyId(), u"PX");
  EXPECT_EQ(reopened.GetSurvey()->GetSurveyId(), u"DEMO1");
  EXPECT_THAT(messages_.lines(), ElementsAre());
}

// The logic file is what triggers the conversion: with the csv alone, the document keeps the csv
// path and its 11 pages.
TEST_F(Conversion, WithoutLogicFileNothingIsConverted) {
  folder_.Write("Baeckerei.csv", testing::DemoSurveyBytes());
  CPXViewDoc document;
  ASSERT_TRUE(document.OnOpenDocument(Path("Baeckerei.csv")));
  EXPECT_EQ(FolderNames(folder_.path()), (std::set<std::string>{"Baeckerei.csv"}));
  EXPECT_EQ(document.GetPathName(), Path("Baeckerei.csv"));
  EXPECT_EQ(document.GetPageCount(), 11);
}

// The reader cannot take a text this long back; converting would lose the
// survey, so the survey file stays and the survey runs from it.
TEST_F(Conversion, TextTooLongForTheReaderKeepsTheSurveyFile) {
  // Replaced changes the first match only and returns the bytes as they were if the phrase is
  // absent; the conversion would then succeed and this test would fail.
  folder_.Write("Baeckerei.csv", Replaced(testing::DemoSurveyBytes(), "Die Befragung dauert etwa", std::string(20000, 'x')));
  folder_.Write("Baeckerei.pxl", testing::DemoLogicBytes());
  CPXViewDoc document;
  ASSERT_TRUE(document.OnOpenDocument(Path("Baeckerei.csv")));
  EXPECT_EQ(FolderNames(folder_.path()), (std::set<std::string>{"Baeckerei.csv", "Baeckerei.pxl"}));
  // One message and a successful open belong together: a failed conversion is reported but does
  // not keep the survey from running.
  ASSERT_EQ(messages_.lines().size(), 1u);
  EXPECT_THAT(messages_.lines()[0], HasSubstr("would not read back"));
  EXPECT_THAT(messages_.lines()[0], HasSubstr("Baeckerei.csv is kept"));
  EXPECT_EQ(document.GetPageCount(), 11);
}

// A folder in the project file's place makes the write fail: no temporary
// file stays and the survey file is kept.
TEST_F(Conversion, FailedWriteLeavesNoPartialProjectFile) {
  folder_.Write("Baeckerei.csv", testing::DemoSurveyBytes());
  folder_.Write("Baeckerei.pxl", testing::DemoLogicBytes());
  // A regular file cannot replace an existing directory of the same name, so the project file
  // never reaches its final place.
  std::filesystem::create_directory(folder_.path() / "Baeckerei.PX");
  CPXViewDoc document;
  ASSERT_TRUE(document.OnOpenDocument(Path("Baeckerei.csv")));
  // The exact set would reveal a temporary file left beside the survey; the next check looks for
  // one inside the directory.
  EXPECT_EQ(FolderNames(folder_.path()), (std::set<std::string>{"Baeckerei.PX", "Baeckerei.csv", "Baeckerei.pxl"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path() / "Baeckerei.PX"));
  ASSERT_EQ(messages_.lines().size(), 1u);
  EXPECT_THAT(messages_.lines()[0], HasSubstr("could not be written"));
  EXPECT_EQ(document.GetPageCount(), 11);
}

// Loading comes before converting. Even with a logic file present, a survey that does not load
// leaves no broken.PX, both source files stay, and the document has no current page.
TEST_F(Conversion, SurveyFileThatDoesNotLoadOpensNothing) {
  folder_.Write("broken.csv", "COMPANY_ID;NODE_ID\r\nPX;N1\r\n");
  folder_.Write("broken.pxl", testing::DemoLogicBytes());
  CPXViewDoc document;
  EXPECT_FALSE(document.OnOpenDocument(Path("broken.csv")));
  EXPECT_EQ(FolderNames(folder_.path()), (std::set<std::string>{"broken.csv", "broken.pxl"}));
  EXPECT_EQ(document.GetCurrentPage(), nullptr);
}

// PX takes the place of the three letters and the dot stays: /s/a.csv is cut to /s/a. and becomes
// /s/a.PX.
TEST(ProjectPath, ReplacesTheLastThreeCharacters) {
  EXPECT_EQ(ProjectPathFor(u"/s/Brand.CSV"), u"/s/Brand.PX");
  EXPECT_EQ(ProjectPathFor(u"/s/a.csv"), u"/s/a.PX");
  // The extension is recognised in mixed upper and lower case too.
  EXPECT_TRUE(IsSurveyDefinitionPath(u"/s/Brand.CsV"));
  EXPECT_FALSE(IsSurveyDefinitionPath(u".csv"));  // not after the first character
  EXPECT_FALSE(IsSurveyDefinitionPath(u"/s/Brand.PX"));
}

}  // namespace
}  // namespace px
