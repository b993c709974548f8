// A host that drops connection attempts, made on the loopback address: a
// listening socket that never accepts, its backlog filled by connections
// made here. The kernel then drops every further attempt, so a connect to
// port() waits as it would for a host that never answers.
#ifndef PXVIEW_TESTS_TESTING_SILENT_LISTENER_H_
#define PXVIEW_TESTS_TESTING_SILENT_LISTENER_H_

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace px::testing {

class SilentListener {
 public:
  SilentListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    // Connections complete until the backlog is full; the first one that
    // does not is the proof that the next ones are dropped.
    for (int i = 0; i < 16 && !silent_; ++i) silent_ = !ConnectWithin(address, 300);
  }
  ~SilentListener() {
    for (int fd : clients_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  // Whether connection attempts are being dropped now.
  bool silent() const { return silent_; }
  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  bool ConnectWithin(const sockaddr_in& address, int ms) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    clients_.push_back(fd);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    pollfd wait{fd, POLLOUT, 0};
    return ::poll(&wait, 1, ms) == 1;
  }

  int listener_ = -1;
  int port_ = 0;
  bool silent_ = false;
  std::vector<int> clients_;
};

}  // namespace px::testing

#endif  // PXVIEW_TESTS_TESTING_SILENT_LISTENER_H_
