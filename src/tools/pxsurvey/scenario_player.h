// Plays a scenario on the program's own frame, view and document under the
// offscreen platform, as an interviewer would tap through a survey, and
// prints what the program shows: a line per page laid out, the message
// lines, "saved <member id>" per interview and "finished" each time the run
// returns to the survey selection.
#ifndef PXVIEW_TOOLS_PXSURVEY_SCENARIO_PLAYER_H_
#define PXVIEW_TOOLS_PXSURVEY_SCENARIO_PLAYER_H_

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "platform/clock.h"
#include "platform/gps_driver.h"
#include "ui/services/scripted_capture.h"
#include "platform/scripted_gps.h"
#include "tools/pxsurvey/scenario.h"

class QWidget;

namespace pxsurvey {

class ScenarioPlayer {
 public:
  struct Options {
    // Where a PNG of every page laid out, every message box and the camera
    // window of every photo or video is written; empty for none.
    std::filesystem::path screenshots;
    // The receiver's fix, delivered afresh before every step; none: the
    // receiver gpsd serves ($PXVIEW_GPSD).
    std::optional<px::GpsPosition> gps;
    // The answer to the question whether to continue an interrupted
    // interview, until a "cancel" step gives the next yes/no answer.
    bool resume = true;
  };

  // `clock` is the process clock the run has installed; each step moves it.
  // Messages are printed as lines while the player lives.
  ScenarioPlayer(px::SettableClock* clock, Options options);
  ~ScenarioPlayer();

  // Opens a survey as the selection does; false when it did not open.
  bool Open(const std::string& file);
  // Plays the steps in order (pages laid out by an Open before count as
  // step 0); the exit status (kFailed at the first step that cannot be
  // carried out, with a line on stderr naming it, and kFailed after the last
  // step when an interview could not be saved).
  int Play(const std::vector<ScenarioStep>& steps);

 private:
  class AnsweringSink;

  // A step's failure: empty when it went through.
  std::string Perform(const ScenarioStep& step);
  std::string Tap(int command);
  std::string Click(const ScenarioStep& step);
  std::string Type(const ScenarioStep& step);
  std::string Media(const ScenarioStep& step);
  std::string ExpectPage(const std::string& name);
  // Moves the upload file to `to` as the back office collects it.
  std::string Collect(const std::string& to);
  // Waits up to `seconds` of real time until the survey holds a position.
  std::string WaitForPosition(int seconds);
  // Delivers what the program has posted (commands, the end of a run).
  void Settle();
  void SaveScreenshot(int step, int page_number);
  // A message box or the camera window as shown during the current step:
  // step<step>-<what><n>.png.
  void SaveWindowScreenshot(QWidget* window, const char* what);
  void SaveCameraScreenshot(int kind);

  px::SettableClock* clock_;
  Options options_;
  std::unique_ptr<AnsweringSink> sink_;
  px::ScriptedGps receiver_;
  px::ScriptedCapture capture_;  // outlives the view, which may hold a recorder
  px::CPXViewDoc document_;
  px::DocumentView document_view_{&document_};
  px::CMainFrame frame_;
  std::vector<int> laid_out_;  // page numbers laid out during the current step
  int unsaved_ = 0;            // interviews that ended without being saved
  int step_ = 0;               // the step being played (0: opening)
  int pictures_in_step_ = 0;   // windows pictured during it
};

}  // namespace pxsurvey

#endif  // PXVIEW_TOOLS_PXSURVEY_SCENARIO_PLAYER_H_
