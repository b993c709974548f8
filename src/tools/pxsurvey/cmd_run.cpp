// pxsurvey run FILE --scenario SCRIPT: opens a survey in the program's own
// frame and view under the offscreen platform and plays an interviewer's
// scenario through it, saving interviews into the run's work root.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "device/settings_keys.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input_file.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "survey/upload_check.h"
#include "tools/pxsurvey/command.h"
#include "tools/pxsurvey/pinned_setting.h"
#include "tools/pxsurvey/print_status.h"
#include "tools/pxsurvey/scenario.h"
#include "tools/pxsurvey/scenario_player.h"

namespace pxsurvey {
namespace {

constexpr char kUsageLine[] =
    "usage: pxsurvey run FILE --scenario SCRIPT [--device-id ID] [--clock ISO-UTC] [--seed N]\n"
    "                    [--gps LAT,LON,SATS,FIX] [--screenshots DIR] [--resume yes|no]\n";

// The optional fields keep "not given" apart from a given value: --seed 0 still seeds, and without
// --clock the current time is used.
struct RunOptions {
  std::string file;
  std::string scenario;
  std::optional<std::string> device_id;
  std::optional<int64_t> clock_millis;
  std::optional<unsigned> seed;
  std::optional<px::GpsPosition> gps;
  std::string screenshots;
  bool resume = true;
};

// The offscreen platform warns about every window call it cannot carry out
// (raise, size hints); those lines say nothing about the survey.
QtMessageHandler next_handler = nullptr;

// Drops just warnings with these two beginnings; everything else goes on to the handler that was
// installed before, kept in next_handler by Run.
void DropPlatformChatter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && (message.startsWith(QLatin1String("This plugin does not support")) ||
                               message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))) {
    return;
  }
  if (next_handler) next_handler(type, context, message);
}

bool ParseGps(const std::string& text, px::GpsPosition* out) {
  double latitude = 0;
  double longitude = 0;
  int satellites = 0;
  int fix = 0;
  int consumed = 0;
  // %n stores how many characters were read and is not counted in the result, so four fields give
  // 4. Comparing it with the length refuses trailing text: "50.1,14.4,7,1x" reads four fields but
  // stops one short. The ranges are tested as a negated "inside" because sscanf can read "nan",
  // which fails every comparison and so is refused.
  if (std::sscanf(text.c_str(), "%lf,%lf,%d,%d%n", &latitude, &longitude, &satellites, &fix, &consumed) != 4 ||
      static_cast<size_t>(consumed) != text.size() || satellites < 0 || fix < 0 || fix > 2 ||
      !(latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180)) {
    return false;
  }
  *out = px::GpsPosition{1, latitude, longitude, fix, satellites};
  return true;
}

// Empty when the arguments are usable, else what is wrong with them.
std::string ParseRunOptions(const std::vector<std::string>& args, RunOptions* options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    // An option standing last has no value, matches no branch and ends as "unexpected argument". A
    // repeated option simply replaces the earlier value, while a second survey file is refused.
    if (a == "--scenario" && has_value) {
      options->scenario = args[++i];
    } else if (a == "--device-id" && has_value) {
      options->device_id = args[++i];
    } else if (a == "--clock" && has_value) {
      int64_t millis = 0;
      if (!ParseIsoUtc(args[++i], &millis)) return "--clock needs a UTC time like 2010-08-24T12:00:00Z";
      options->clock_millis = millis;
    } else if (a == "--seed" && has_value) {
      char* end = nullptr;
      const unsigned long seed = std::strtoul(args[++i].c_str(), &end, 10);
      // strtoul leaves end on the terminator for an empty text too, so that is tested apart. The
      // limit is checked before the cast, which would otherwise cut a 64-bit value: 4294967296
      // would become seed 0.
      if (args[i].empty() || *end != '\0' || seed > 0xFFFFFFFFul) return "--seed needs a number";
      options->seed = static_cast<unsigned>(seed);
    } else if (a == "--gps" && has_value) {
      px::GpsPosition position;
      if (!ParseGps(args[++i], &position)) return "--gps needs LAT,LON,SATS,FIX (LAT -90 to 90, LON -180 to 180, FIX 0, 1 or 2)";
      options->gps = position;
    } else if (a == "--resume" && has_value) {
      const std::string& answer = args[++i];
      if (answer != "yes" && answer != "no") return "--resume needs yes or no";
      options->resume = answer == "yes";
    } else if (a == "--screenshots" && has_value) {
      options->screenshots = args[++i];
    } else if (options->file.empty() && a.rfind("--", 0) != 0) {
      options->file = a;
    } else {
      return "unexpected argument '" + a + "'";
    }
  }
  if (options->file.empty() || options->scenario.empty()) return "a survey file and --scenario are needed";
  return "";
}

// Checks arguments, scenario, survey and screenshot folder before it replaces the global store and
// clock, so those problems give exit 2; once the view is to start, failures give 1.
int Run(const std::vector<std::string>& args) {
  RunOptions options;
  if (std::string problem = ParseRunOptions(args, &options); !problem.empty()) {
    std::fprintf(stderr, "pxsurvey run: %s\n%s", problem.c_str(), kUsageLine);
    return kUsage;
  }
  std::ifstream scenario_file(options.scenario, std::ios::binary);
  if (!scenario_file) {
    std::fprintf(stderr, "pxsurvey run: cannot read %s\n", options.scenario.c_str());
    return kUsage;
  }
  std::vector<ScenarioStep> steps;
  std::string error;
  if (!ParseScenario(scenario_file, &steps, &error)) {
    std::fprintf(stderr, "%s: %s\n", options.scenario.c_str(), error.c_str());
    return kUsage;
  }
  if (!px::InputFile(options.file)) {
    const std::u16string reason = px::UnreadableFileReason(options.file);
    std::fprintf(stderr, "pxsurvey run: cannot read %s: %s\n", options.file.c_str(), px::Utf16ToUtf8(reason).c_str());
    return kUsage;
  }
  std::error_code ec;
  // create_directories also returns false when the folder is already there, so only a set error
  // code counts as failure.
  if (!options.screenshots.empty() && !std::filesystem::create_directories(options.screenshots, ec) && ec) {
    std::fprintf(stderr, "pxsurvey run: cannot create %s: %s\n", options.screenshots.c_str(), ec.message().c_str());
    return kUsage;
  }

  px::SettingsStore* settings = &px::Settings();
  // Laid over the store main installed, which already pins the work root. It and the clock are
  // declared outside the inner block, so they outlive the application and the player.
  std::optional<PinnedSetting> device_id;
  if (options.device_id) {
    device_id.emplace(settings, px::kSectionData, px::kKeyDeviceId, px::Utf8ToUtf16(*options.device_id));
    px::SetSettingsStore(&*device_id);
  }
  px::SettableClock clock(px::UnixMillisToFileTime(
      options.clock_millis ? *options.clock_millis : px::FileTimeToUnixMillis(px::SystemClock().NowUtc())));
  px::SetClock(&clock);

  int status = kFailed;
  {
    // QApplication keeps references to argc and argv, so both must live as long as it does; argv
    // ends with a null pointer as in main.
    int argc = 1;
    char name[] = "pxsurvey";
    char* argv[] = {name, nullptr};
    // Installed before the application is made, so that warnings from its start-up pass the filter
    // as well.
    next_handler = qInstallMessageHandler(DropPlatformChatter);
    QApplication application(argc, argv);
    // As the program starts: folders and upload file first.
    if (px::PrepareInterviewStorage(px::WhenBusy::kWait, WorkRootWaitNotice("run"))) {
      ScenarioPlayer::Options play;
      play.screenshots = options.screenshots;
      play.gps = options.gps;
      play.resume = options.resume;
      ScenarioPlayer player(&clock, play);
      // After the view has seeded the generator with the tick count.
      if (options.seed) std::srand(*options.seed);
      // The status stays kFailed when the storage cannot be prepared or the survey does not open;
      // the steps are played only after Open succeeded.
      if (player.Open(options.file)) status = player.Play(steps);
    }
  }
  std::fflush(stdout);
  // By now the player and the application are gone. The global pointers must be reset before clock
  // and device_id are destroyed at the return, else they would dangle; the store main installed
  // comes back.
  px::SetClock(nullptr);
  px::SetSettingsStore(settings);
  return status;
}

}  // namespace
}  // namespace pxsurvey

PXSURVEY_COMMAND(run, "run",
                 "FILE --scenario SCRIPT [--device-id ID] [--clock ISO-UTC] [--seed N] [--gps LAT,LON,SATS,FIX] "
                 "[--screenshots DIR] [--resume yes|no]",
                 "opens a survey in PXView's own view (offscreen) and plays an interviewer's scenario: next, back, "
                 "cancel yes|no, detail, check/uncheck REF, type REF TEXT, photo/video/record REF, clock, "
                 "wait SECONDS, wait-gps SECONDS, expect-page NAME, open FILE, collect FILE; without --gps the "
                 "receiver is the gpsd at PXVIEW_GPSD; --resume answers whether to continue an interrupted "
                 "interview found in the work root (default yes)",
                 pxsurvey::Run);
