// pxsurvey run with the capture commands: photo, video, record and clock
// played against the scripted camera and recorder, the answers saved into
// the upload file and the files left in the media folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/wav_file.h"
#include "testing/run_pxsurvey.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::RunPxsurvey;

class CaptureScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(std::string(PX_TEST_DATA_DIR) + "/survey/capture.csv", &bytes));
    survey_ = folder_.Write("capture.csv", bytes).string();
    settings_ = folder_.Write("settings.ini", "[DATA]\ndeviceID=00A1B2\nbutton_back=1\n").string();
  }

  testing::PxsurveyRun Run(const std::string& scenario, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"run",        survey_,   "--scenario", folder_.Write("s.txt", scenario).string(),
                                  "--settings", settings_, "--workroot", root()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPxsurvey(args, {{"PXVIEW_SCREEN", "240x320@96"}});
  }
  std::string root() const { return (folder_.path() / "root").string(); }
  std::string Exported() { return RunPxsurvey({"export", root() + "/dont_delete/upload.txt"}).out; }
  // The upload row of a node's answer in the first interview.
  static std::string Row(const std::string& node, const std::string& value) {
    return "S1,CAP," + node + ",00A1B2_1," + value + "\n";
  }

  testing::TempFolder folder_;
  std::string survey_;
  std::string settings_;
};

// Straight through the survey with every capture done.
constexpr char kEveryCapture[] = R"(expect-page Window
next
photo Foto cancel
next
photo N103
next
record Answer
wait 9
record Answer
next
video Clip
next
photo ../../x
next
photo a/b
next
clock
wait 3723
clock
clock sec
next
clock a
wait 5
clock
next
next
)";

TEST_F(CaptureScenario, ARequiredPhotoHoldsThePageUntilItIsTaken) {
  auto run = Run(kEveryCapture, {"--clock", "2026-12-16T10:00:00Z"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "page 1 Window\n"
            "[Error] Input Required\n"
            "photo Foto: Take photo\n"  // cancelled: the button is as it was
            "[Error] Input Required\n"
            "photo N103: Photo override\n"
            "page 2 Interview\n"
            "record Answer: Stop Record\n"
            "record Answer: overwrite Record\n"
            "page 3 Counter\n"
            "video Clip: Video override\n"
            "page 4 Up\n"
            "photo ../../x: Photo override\n"
            "page 5 Slash\n"
            "photo a/b: Photo override\n"
            "page 6 Waiting\n"
            "clock: Stop Clock\n"
            "clock: 62:05\n"
            "clock sec: 62:05\n"  // taken once, kept
            "page 7 Other\n"
            "clock a: Stop Clock\n"
            "clock: Stop Clock\n"  // without "Start", "Ende" and "sec" nothing is recorded
            "page 8 End\n"
            "saved 00A1B2_1\n"
            "finished\n");

  const std::string media = root() + "/PX_WORK/";
  const std::string upload = Exported();
  for (const char* file_name : {"foto/Foto_00A1B2_1.jpg", "voice/Answer_00A1B2_1.wav", "video/Clip_00A1B2_1.3gp",
                                  "foto/______x_00A1B2_1.jpg", "foto/a_b_00A1B2_1.jpg"}) {
    const std::string file = file_name;
    EXPECT_TRUE(PathExists(media + file)) << file;
    // The back office takes the file name after the answer's last separator.
    const std::string name = file.substr(file.find('/') + 1);
    const size_t at = upload.find(name + "\n");
    ASSERT_NE(at, std::string::npos) << name << "\n" << upload;
    EXPECT_TRUE(upload[at - 1] == '\\' || upload[at - 1] == '/') << name;
  }
  // Nothing was written beside the media folders.
  for (const auto& e : std::filesystem::directory_iterator(media)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "foto" || name == "voice" || name == "video" || name.rfind("upload", 0) == 0) << name;
  }
  std::string jpeg;
  ASSERT_TRUE(ReadWholeFile(media + "foto/Foto_00A1B2_1.jpg", &jpeg));
  EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
  std::string wav;
  ASSERT_TRUE(ReadWholeFile(media + "voice/Answer_00A1B2_1.wav", &wav));
  EXPECT_EQ(WavDurationMillis(wav), 11000);  // a second per step, and the 9 waited

  EXPECT_NE(upload.find(Row("N103", "file://c:\\Parlomind\\" + media + "foto/\\Foto_00A1B2_1.jpg")),
            std::string::npos)
      << upload;
  EXPECT_NE(upload.find(Row("N203", "file://c:\\Parlomind\\voice/Answer_00A1B2_1.wav")), std::string::npos)
      << upload;
  for (const std::string& row : {Row("N511", "3725"), Row("N512", "10:00:26"), Row("N513", "11:02:31")}) {
    EXPECT_NE(upload.find(row), std::string::npos) << row << upload;
  }
}

TEST_F(CaptureScenario, ScreenshotsShowTheCaptionsAsTheyChange) {
  const std::string shots = (folder_.path() / "shots").string();
  auto run = Run("photo Foto\nnext\nrecord Answer\nrecord Answer\n", {"--screenshots", shots});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  for (const char* name : {"step000-page01.png", "step001-page01.png", "step002-page02.png", "step003-page02.png",
                           "step004-page02.png"}) {
    EXPECT_TRUE(PathExists(shots + "/" + name)) << name;
  }
}

TEST_F(CaptureScenario, ACaptureCommandNeedsItsKindOfField) {
  const struct {
    const char* scenario;
    const char* error;
  } cases[] = {
      {"video Foto\n", "line 1: video: no capture field Foto on the page shown"},
      {"record N103\n", "line 1: record: no capture field N103 on the page shown"},
      {"clock\n", "line 1: clock: no stopwatch on the page shown"},
      {"clock sec\n", "line 1: clock: no stopwatch sec on the page shown"},
  };
  for (const auto& c : cases) {
    auto run = Run(c.scenario);
    EXPECT_EQ(run.exit_code, 1) << c.scenario;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.scenario << run.err;
  }
  auto refused = Run("photo Foto later\n");
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("line 1: unexpected text after photo: 'later'"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace px
