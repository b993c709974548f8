// A survey and the project file pxsurvey converts it into are the same
// survey to everyone who uses them: pxsurvey check lists the same pages, and
// one interview played on each prints the same and appends the same bytes to
// the upload file. Checked on the demo and on generated surveys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/demo_survey.h"
#include "testing/random_survey.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::RunPxsurvey;

struct Played {
  testing::PxsurveyRun run;
  std::string upload;
};

class RoundTrip : public ::testing::Test {
 protected:
  // Writes the survey (and its logic file) as S.csv and S.pxl and converts it.
  void Convert(const std::string& csv, const std::string& logic) {
    csv_ = folder_.Write("S.csv", csv).string();
    if (!logic.empty()) folder_.Write("S.pxl", logic);
    auto converted = RunPxsurvey({"convert", csv_});
    ASSERT_EQ(converted.exit_code, 0) << converted.err << converted.out;
    ASSERT_EQ(converted.err, "");
    px_ = (folder_.path() / "S.PX").string();
  }

  Played Play(const std::string& file, const std::string& scenario, const std::string& workroot) {
    std::string steps = folder_.Write("steps.txt", scenario).string();
    std::filesystem::path root = folder_.path() / workroot;
    // Back and Cancel exist only where the settings show them.
    std::string settings = folder_.Write(workroot + ".ini", "[DATA]\nbutton_back=1\nbutton_cancel=1\n").string();
    Played played;
    played.run = RunPxsurvey({"run", file, "--scenario", steps, "--clock", "2026-12-16T10:00:00Z", "--seed", "7",
                              "--device-id", "DEV1", "--settings", settings, "--workroot", root.string()});
    ReadWholeFile(root / "dont_delete" / "upload.txt", &played.upload);
    return played;
  }

  void ExpectSameSurvey(const std::string& scenario, const std::string& what) {
    auto csv_check = RunPxsurvey({"check", csv_});
    auto px_check = RunPxsurvey({"check", px_});
    EXPECT_EQ(csv_check.exit_code, 0) << what << csv_check.out;
    EXPECT_EQ(px_check.exit_code, csv_check.exit_code) << what;
    EXPECT_EQ(px_check.out, csv_check.out) << what;
    Played from_csv = Play(csv_, scenario, "csv_root");
    Played from_px = Play(px_, scenario, "px_root");
    EXPECT_EQ(from_px.run.exit_code, from_csv.run.exit_code) << what << from_px.run.err;
    EXPECT_EQ(from_px.run.out, from_csv.run.out) << what;
    EXPECT_EQ(from_px.upload, from_csv.upload) << what;
  }

  testing::TempFolder folder_;
  std::string csv_;
  std::string px_;
};

TEST_F(RoundTrip, DemoSurveyWithItsLogicFileConvertsWithoutAMessage) {
  Convert(testing::DemoSurveyBytes(), testing::DemoLogicBytes());
  ExpectSameSurvey(testing::kDemoInterview, "demo");
}

TEST_F(RoundTrip, GeneratedSurveysPlayTheSameFromTheirProjectFiles) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    testing::GeneratedSurvey survey = testing::RandomSurvey(seed);
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directories(folder_.path());
    Convert(survey.csv, survey.logic);
    if (HasFatalFailure()) return;
    ExpectSameSurvey(survey.scenario, "seed " + std::to_string(seed));
  }
}

}  // namespace
}  // namespace px
