// A private PulseAudio server for tests that record sound on machines without
// a sound card. Its default input is a pipe source that this object feeds
// with a steady tone at the pace of real time, as a microphone would. (The
// server's own generators and a null sink's monitor hand out sound in blocks
// of up to two seconds after a client connects, too late for a short
// recording; and Qt Multimedia lists no monitors among the inputs.)
// Everything the server keeps (socket, cookie, pipe, state, log) lies in its
// own temporary folder, so the user's own sound server and home folder are
// never touched. It runs as root too (CI): there it only warns, as long as it
// is not asked to be a system-wide server.
#ifndef PXVIEW_TESTS_TESTING_PULSE_SERVER_H_
#define PXVIEW_TESTS_TESTING_PULSE_SERVER_H_

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/find_program.h"
#include "testing/temp_folder.h"

namespace px::testing {

class PulseServer {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kToneHz = 400;  // a whole number of periods in 10 ms
  static constexpr double kToneScale = 0.5;

  PulseServer() = default;
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;
  ~PulseServer() { Stop(); }

  // Why the server cannot run here, or empty when it can.
  static std::string MissingTools() {
    if (FindProgram("pulseaudio").empty()) return "pulseaudio is not installed (make deps installs it)";
    if (FindProgram("pactl").empty()) return "pactl is not installed (make deps installs pulseaudio-utils)";
    return "";
  }

  // Starts the server and waits until it accepts clients. False (see log())
  // when it ended or did not come up within the time-out.
  bool Start(std::chrono::seconds timeout = std::chrono::seconds(15)) {
    const std::filesystem::path dir = folder_.path();
    // A Unix socket's path has room for about 100 bytes only.
    if (socket().string().size() >= sizeof(sockaddr_un{}.sun_path)) {
      folder_.Write("server.log", "the temporary folder's path is too long for a socket: " + socket().string());
      return false;
    }
    WriteCookie();
    std::ofstream(dir / "server.pa") << ".fail\n"  // a line that fails ends the server
                                     << "load-module module-pipe-source " << SourceArguments() << "\n"
                                     << "set-default-source voice\n"
                                     // Last, so a client that gets in finds the rest in place.
                                     << "load-module module-native-protocol-unix socket=" << socket().string()
                                     << " auth-cookie=" << cookie().string() << "\n";
    const std::string program = FindProgram("pulseaudio");
    const std::string script = (dir / "server.pa").string();
    const std::string out = (dir / "server.log").string();
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // The server ends with the test process, even one killed by a time-out.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"}) {
        setenv(name, dir.c_str(), 1);
      }
      // Ahead of other work where the system allows it, as a sound server
      // runs: on a busy machine it then still hands out sound in time.
      execl(program.c_str(), program.c_str(), "-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
            "--use-pid-file=no", "--high-priority=yes", "--log-target=stderr", "-F", script.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      if (Accepts()) return StartTone();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop();
    return false;
  }

  void Stop() {
    StopTone();
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Takes the input away, as when a microphone is unplugged.
  bool RemoveSource() {
    StopTone();
    return Control({"unload-module", "module-pipe-source"});
  }

  // Puts the input back as the default one, with its tone.
  bool RestoreSource() {
    std::vector<std::string> load{"load-module", "module-pipe-source"};
    std::istringstream arguments(SourceArguments());
    for (std::string argument; arguments >> argument;) load.push_back(argument);
    return Control(load) && Control({"set-default-source", "voice"}) && StartTone();
  }

  // How many recording streams clients hold open on the server; -1 when it
  // cannot be asked.
  int RecordingStreams() {
    std::string out;
    if (!Control({"list", "short", "source-outputs"}, &out)) return -1;
    int lines = 0;
    for (char c : out) lines += c == '\n';
    return lines;
  }

  // What a client puts into PULSE_SERVER and PULSE_COOKIE to reach this server.
  std::string address() const { return "unix:" + socket().string(); }
  std::filesystem::path cookie() const { return folder_.path() / "cookie"; }

  // What the server printed, for failure messages.
  std::string log() const {
    std::ostringstream s;
    s << std::ifstream(folder_.path() / "server.log").rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path socket() const { return folder_.path() / "native"; }
  std::filesystem::path pipe() const { return folder_.path() / "voice.pipe"; }

  // The input: a pipe whose samples this object writes.
  std::string SourceArguments() const {
    return "source_name=voice file=" + pipe().string() + " format=s16le channels=1 rate=" + std::to_string(kRate);
  }

  void StopTone() {
    if (tone_pid_ <= 0) return;
    kill(tone_pid_, SIGTERM);
    waitpid(tone_pid_, nullptr, 0);
    tone_pid_ = -1;
  }

  // Runs pactl against this server; its output goes to `out`. True when it
  // succeeded.
  bool Control(const std::vector<std::string>& arguments, std::string* out = nullptr) {
    const std::string program = FindProgram("pactl");
    int fds[2];
    if (program.empty() || pipe2(fds, O_CLOEXEC) != 0) return false;
    const std::string server = address();
    std::vector<const char*> argv{program.c_str(), "-s", server.c_str()};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const std::string cookie_path = cookie().string();
    const pid_t child = fork();
    if (child == 0) {
      dup2(fds[1], 1);  // dup2 clears close-on-exec on the copy
      setenv("PULSE_COOKIE", cookie_path.c_str(), 1);
      execv(program.c_str(), const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    if (out != nullptr) *out = text;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // Feeds the pipe (which the server created) 10 ms of tone every 10 ms from
  // a child process, which ends with the test process.
  bool StartTone() {
    std::vector<int16_t> block(kRate / 100);
    for (size_t i = 0; i < block.size(); ++i) {
      block[i] = static_cast<int16_t>(kToneScale * 32767 * std::sin(2 * M_PI * kToneHz * i / kRate));
    }
    const std::string path = pipe().string();
    const pid_t parent = getpid();
    tone_pid_ = fork();
    if (tone_pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      // A microphone does not wait for the processor: where the system
      // allows it, the tone goes ahead of other work.
      setpriority(PRIO_PROCESS, 0, -11);
      int fd = open(path.c_str(), O_WRONLY);
      if (fd < 0) _exit(1);
      // The server reads the pipe only while someone records. Sound made
      // meanwhile is lost, as a microphone's is; the pipe holds just a few
      // ms, so a recording does not start with a burst of old sound.
      fcntl(fd, F_SETPIPE_SZ, 4096);
      fcntl(fd, F_SETFL, O_NONBLOCK);
      timespec next{};
      clock_gettime(CLOCK_MONOTONIC, &next);
      const long period_ns = 10'000'000;
      while (write(fd, block.data(), block.size() * sizeof block[0]) > 0 || errno == EAGAIN) {
        next.tv_nsec += period_ns;
        if (next.tv_nsec >= 1'000'000'000) {
          next.tv_nsec -= 1'000'000'000;
          ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
      }
      _exit(0);
    }
    return tone_pid_ > 0;
  }

  void WriteCookie() const {
    std::random_device random;
    std::string bytes(256, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    folder_.Write("cookie", bytes);
    std::filesystem::permissions(cookie(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }

  bool Accepts() const {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket().c_str(), sizeof addr.sun_path - 1);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
  }

  TempFolder folder_;
  pid_t pid_ = -1;
  pid_t tone_pid_ = -1;
};

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_PULSE_SERVER_H_
