// A real gpsd fed from an NMEA log by gpsfake, listening on a free loopback
// port (never gpsd's own 2947), for tests of code that reads positions.
// gpsfake comes from the dependency script (.deps/bin) or the PATH.
#ifndef PXVIEW_TESTS_TESTING_GPSFAKE_H_
#define PXVIEW_TESTS_TESTING_GPSFAKE_H_

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "testing/find_program.h"
#include "testing/temp_folder.h"

namespace px::testing {

class GpsFake {
 public:
  GpsFake() = default;
  GpsFake(const GpsFake&) = delete;
  GpsFake& operator=(const GpsFake&) = delete;
  ~GpsFake() { Stop(); }

  // Why the tools cannot run here, or empty when they can.
  static std::string MissingTools() {
    if (FindProgram("gpsfake").empty()) return "gpsfake is not installed (make deps fetches it)";
    if (FindProgram("gpsd").empty()) return "gpsd is not installed";
    return "";
  }

  // Starts gpsd playing `log` once and waits until it accepts connections.
  // False (see log()) when it did not come up within the time-out.
  bool Start(const std::filesystem::path& log, std::chrono::seconds timeout = std::chrono::seconds(15)) {
    port_ = FreePort();
    std::string gpsfake = FindProgram("gpsfake");
    std::string out = (output_.path() / "gpsfake.log").string();
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      std::string port = std::to_string(port_);
      std::string log_path = log.string();
      // timeout ends gpsfake and its gpsd even if the test dies.
      execlp("timeout", "timeout", "-k", "3", "60", gpsfake.c_str(), "-1", "-q", "-n", "-W", "3", "-P", port.c_str(),
             log_path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Accepts(port_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // What gpsfake printed, for failure messages.
  std::string log() const {
    std::ostringstream s;
    s << std::ifstream(output_.path() / "gpsfake.log").rdbuf();
    return s.str();
  }

  // A loopback port nobody listens on right now.
  static int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
      port = ntohs(addr.sin_port);
    }
    close(fd);
    return port;
  }

 private:
  static bool Accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
  }

  TempFolder output_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_GPSFAKE_H_
