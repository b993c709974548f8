// Widget tests on Qt's offscreen platform that record from a PulseAudio server
// of their own, which plays a tone: a real input on any machine.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ui/real_audio/sound_server.h"

namespace px::testing {
namespace {

std::string problem = "the sound server has not been started";

// Runs the server from before the first test to after the last; listing the
// tests starts nothing.
class SoundServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    problem = PulseServer::MissingTools();
    if (!problem.empty()) return;
    if (!server_.Start()) {
      problem = "the sound server did not start:\n" + server_.log();
      return;
    }
    setenv("PULSE_SERVER", server_.address().c_str(), 1);
    // Without its own cookie the client would write one into the home folder.
    setenv("PULSE_COOKIE", server_.cookie().c_str(), 1);
  }
  void TearDown() override { server_.Stop(); }

  PulseServer server_;
};

SoundServerEnvironment* environment = nullptr;

}  // namespace

const std::string& SoundServerProblem() { return problem; }

PulseServer& SoundServer() { return environment->server_; }

}  // namespace px::testing

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  px::testing::environment = new px::testing::SoundServerEnvironment;
  testing::AddGlobalTestEnvironment(px::testing::environment);  // gtest owns it
  return RUN_ALL_TESTS();
}
