// Runs the pxsurvey binary's check command on fixtures and the demo survey.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "testing/temp_folder.h"

namespace {

struct Result {
  int status;
  std::string output;
};

Result RunCheck(const std::string& file) {
  std::string command = std::string(PX_BINARY_DIR) + "/pxsurvey check '" + file + "' 2>/dev/null";
  Result result{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(CheckCommand, UnknownPageKindPrintsTheMessageAndFails) {
  Result r = RunCheck(std::string(PX_TEST_DATA_DIR) + "/survey/page_kind_5.csv");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "[PXView] Unbekannter Pagetyp!\\n\\n Node: N7\\n Page: 5\\n DECISION: 1\n");
}

TEST(CheckCommand, DemoSurveyListsEveryPageAndThePositionField) {
  Result r = RunCheck(std::string(PX_SOURCE_DIR) + "/resources/demo/Baeckerei.csv");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output,
            "page 1 Willkommen\n"
            "page 2 Laden\n"
            "page 3 Haeufigkeit\n"
            "page 4 Produkte\n"
            "page 5 Haushalt\n"
            "page 6 Anregungen\n"
            "page 7 Zufriedenheit\n"
            "page 8 Wartezeit\n"
            "page 9 Schaufenster\n"
            "page 10 Kommentar\n"
            "page 11 Ende\n"
            "position [GPS]\n");
}

// A UTF-8 survey without a byte-order mark: read as UTF-8 where the default
// code page cannot read it, else read in the code page with a warning.
TEST(CheckCommand, Utf8SurveysAreReadAsUtf8OrNamedAsLookingGarbled) {
  Result arabic = RunCheck(std::string(PX_TEST_DATA_DIR) + "/survey/arabic.csv");
  EXPECT_EQ(arabic.status, 0);
  EXPECT_THAT(arabic.output, ::testing::StartsWith("page 1 \xD8\xAA\xD8\xB1\xD8\xAD\xD9\x8A\xD8\xA8\n"));  // ترحيب
  EXPECT_THAT(arabic.output, ::testing::Not(::testing::HasSubstr("warning")));

  // Every byte of "يوميا" exists in Windows-1252: the file stays in the code page.
  px::testing::TempFolder folder;
  const std::string survey = folder.Write("daily.csv",
      "COMPANY_ID;SURVEY_ID;NODE_ID;PARENT_NODE_ID;SURVEY_TEXT;TYPE;DISPLAY_ORDER;NEW_LAYER;PAGE;DECISION\r\n"
      "PX;D1;L1;HEAD;x;;;;;\r\n"
      "PX;D1;N1;L0;\xD9\x8A\xD9\x88\xD9\x85\xD9\x8A\xD8\xA7;;1;1;3;1\r\n"
      "PX;D1;N2;N1;\xD9\x8A\xD9\x88\xD9\x85\xD9\x8A\xD8\xA7;T;;;;\r\n").string();
  Result daily = RunCheck(survey);
  EXPECT_EQ(daily.status, 0);
  EXPECT_THAT(daily.output, ::testing::StartsWith("warning: " + survey + " is UTF-8 but was read in the code page CP1252"));
}

TEST(CheckCommand, UnreadableFileIsAUsageError) {
  EXPECT_EQ(RunCheck("/nonexistent/survey.csv").status, 2);
}

// Anything but a survey definition file is opened as a project file, as the program does.
TEST(CheckCommand, OtherFileFailsAsAProjectFile) {
  Result r = RunCheck(std::string(PX_TEST_DATA_DIR) + "/survey/with_logic.pxl");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("cannot be opened: it is not a project file"), std::string::npos) << r.output;
}

}  // namespace
