// Every survey that loads from its survey definition file (and logic file)
// is stored by its project file without loss: the file reads back into a
// survey with the same dump (pages, items, flags, scripts, jumps, language),
// and writing it leaves the survey as it was. Checked over every survey file
// in the tree and over generated surveys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/project_file.h"
#include "document/survey_dump.h"
#include "document_fixture.h"
#include "platform/message.h"
#include "testing/random_survey.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

// Converts the survey file at `csv` as the program does and reads the
// project file back. False (with no failure) when the survey does not load.
bool ExpectLosslessProjectFile(const std::filesystem::path& csv, const std::string& what) {
  MessageRecorder messages;
  CPXViewDoc source;
  bool logic = false;
  if (!source.GetSurvey()->Open(TextFromPath(csv), &logic)) return false;
  const size_t shown_while_loading = messages.lines().size();
  const std::string dump = DumpSurvey(*source.GetSurvey());

  std::string bytes;
  std::u16string problem;
  EXPECT_TRUE(ProjectFileBytes(*source.GetSurvey(), &bytes, &problem)) << what << ": " << Utf16ToUtf8(problem);
  EXPECT_EQ(DumpSurvey(*source.GetSurvey()), dump) << what << ": writing the file changed the survey";
  EXPECT_EQ(messages.lines().size(), shown_while_loading) << what;

  testing::TempFolder folder;
  std::filesystem::path px = folder.Write("S.PX", bytes);
  CPXViewDoc reread;
  EXPECT_TRUE(reread.LoadProjectFile(TextFromPath(px))) << what;
  EXPECT_EQ(DumpSurvey(*reread.GetSurvey()), dump) << what;
  return true;
}

TEST(LosslessProjectFile, EverySurveyFileInTheTree) {
  std::vector<std::filesystem::path> files;
  for (const char* root : {PX_TEST_DATA_DIR, PX_SOURCE_DIR "/resources/demo"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() == ".csv") files.push_back(entry.path());
    }
  }
  for (const auto& file : files) ExpectLosslessProjectFile(file, file.string());

  // The demo with the logic file written for it.
  testing::TempFolder folder;
  folder.Write("Baeckerei.pxl", testing::DemoLogicBytes());
  EXPECT_TRUE(ExpectLosslessProjectFile(folder.Write("Baeckerei.csv", testing::DemoSurveyBytes()), "demo + logic"));
}

TEST(LosslessProjectFile, GeneratedSurveys) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    testing::GeneratedSurvey survey = testing::RandomSurvey(seed);
    testing::TempFolder folder;
    folder.Write("S.pxl", survey.logic);
    std::string what = "seed " + std::to_string(seed);
    EXPECT_TRUE(ExpectLosslessProjectFile(folder.Write("S.csv", survey.csv), what)) << what << "\n" << survey.csv
                                                                                     << survey.logic;
  }
}

}  // namespace
}  // namespace px
