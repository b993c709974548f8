/*
 * Delivers positions from a gpsd service: Open probes the address with a time limit, connects and
 * starts a reader thread, which merges the reports into one latest record that GetPosition hands
 * out. Close stops and joins that thread before it releases the connection, so connection_ stays
 * valid while the thread runs. The record and its arrival time are shared between threads under
 * mutex_. Built without libgps, Open fails at once and GetPosition has nothing to give.
 */
#include "platform/gpsd_driver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#ifdef PX_HAVE_LIBGPS
#include <gps.h>
#endif

namespace px {

namespace {

bool IsPort(const std::string& text) {
  // At most five digits, so atoi cannot overflow; 99999 still gets through here and fails the
  // range check below.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  int port = std::atoi(text.c_str());
  return port > 0 && port <= 65535;
}

bool IsIpv6Address(const std::string& text) {
  in6_addr address;
  return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

}  // namespace

// Takes a host, host:port, a bare IPv6 address, or a bracketed host with or without a port, and
// writes `out` only on success. "[::1]:3000" gives host "::1" and port "3000"; "::1" has two
// colons and is taken whole as an IPv6 address. Without a port the default of GpsdAddress stays,
// but a colon with nothing after it is refused.
bool ParseGpsdAddress(const std::string& text, GpsdAddress* out) {
  GpsdAddress address;
  std::string port_part;
  if (!text.empty() && text[0] == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos) return false;
    address.host = text.substr(1, close - 1);
    std::string rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      port_part = rest.substr(1);
      if (!IsPort(port_part)) return false;
    }
  } else if (std::count(text.begin(), text.end(), ':') == 1) {
    size_t colon = text.find(':');
    address.host = text.substr(0, colon);
    port_part = text.substr(colon + 1);
    if (!IsPort(port_part)) return false;
  } else if (text.find(':') == std::string::npos || IsIpv6Address(text)) {
    address.host = text;
  } else {
    return false;
  }
  if (address.host.empty()) return false;
  if (!port_part.empty()) address.port = port_part;
  *out = address;
  return true;
}

GpsdAddress GpsdAddressFromEnvironment() {
  GpsdAddress address;
  const char* text = std::getenv("PXVIEW_GPSD");
  // An unset variable keeps the default address; one set to nothing does not parse and clears the
  // host, which Open refuses.
  if (text && !ParseGpsdAddress(text, &address)) address.host.clear();  // unreadable: opens nothing
  return address;
}

#ifdef PX_HAVE_LIBGPS

struct GpsdDriver::Connection {
  gps_data_t data{};
};

namespace {

// How long opening waits for gpsd to take the connection. gpsd answers at
// once where it runs; a host that drops connection attempts would hold a
// plain connect for minutes, and opening a survey waits for this.
constexpr int kConnectTimeoutMs = 1000;

// One connection attempt to `address` that `deadline` ends.
bool ConnectsBefore(const addrinfo& address, std::chrono::steady_clock::time_point deadline) {
  int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) return false;
  bool connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
  if (!connected && errno == EINPROGRESS) {
    for (;;) {
      // Worked out anew on each round, so that signals interrupting poll do not lengthen the wait.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd wait{fd, POLLOUT, 0};
      const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      int error = 0;
      socklen_t length = sizeof error;
      // A ready socket only means that the attempt has ended; SO_ERROR tells whether it succeeded.
      // When poll times out, ready is 0 and the result is false.
      connected = ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
      break;
    }
  }
  ::close(fd);
  return connected;
}

// Whether gpsd takes a connection within the timeout, on any of the host's
// addresses; libgps's own connect has no time limit.
bool GpsdAnswers(const GpsdAddress& gpsd) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(gpsd.host.c_str(), gpsd.port.c_str(), &hints, &found) != 0) return false;
  // One deadline for all addresses together: if the first uses 900 ms, the next has about 100 ms.
  // The name lookup above is not counted.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
  bool answers = false;
  for (const addrinfo* a = found; a != nullptr && !answers; a = a->ai_next) answers = ConnectsBefore(*a, deadline);
  ::freeaddrinfo(found);
  return answers;
}

// gpsd's modes in the device's counting of fix types.
int FixType(int mode) {
  if (mode == MODE_3D) return 2;
  if (mode == MODE_2D) return 1;
  return 0;
}

}  // namespace

bool GpsdDriver::Available() { return true; }

bool GpsdDriver::Open(ManualResetEvent* new_data) {
  // A driver that is already open refuses and leaves the running connection alone.
  if (connection_ || address_.host.empty() || !GpsdAnswers(address_)) return false;
  auto connection = std::make_unique<Connection>();
  if (gps_open(address_.host.c_str(), address_.port.c_str(), &connection->data) != 0) return false;
  if (gps_stream(&connection->data, WATCH_ENABLE | WATCH_JSON, nullptr) != 0) {
    gps_close(&connection->data);
    return false;
  }
  // Stored only once streaming has started, so a failed Open leaves the driver closed.
  connection_ = std::move(connection);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Drops the record of an earlier connection, which could still be recent enough for
    // GetPosition to return.
    latest_ = GpsPosition();
  }
  new_data_ = new_data;
  stop_.Reset();
  reader_ = std::thread(&GpsdDriver::ReadReports, this);
  return true;
}

void GpsdDriver::ReadReports() {
  gps_data_t& data = connection_->data;
  while (!stop_.IsSet()) {
    // A short wait keeps Close quick.
    if (!gps_waiting(&data, 200000)) continue;
    // The thread ends here but connection_ stays set, so Close is still needed before another
    // Open.
    if (gps_read(&data, nullptr, 0) < 0) break;  // gpsd is gone: the last record ages out
    // Other reports neither renew the record's age nor set the event.
    if (!(data.set & (MODE_SET | LATLON_SET | SATELLITE_SET))) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A report may carry only some of the fields; those it lacks keep their values from earlier
      // reports.
      latest_.version = 1;
      if (data.set & MODE_SET) latest_.fix_type = FixType(data.fix.mode);
      // A three-dimensional mode with a NaN latitude stores fix type 2 at 0/0, which
      // IsUsablePosition rejects.
      bool has_fix = latest_.fix_type > 0 && std::isfinite(data.fix.latitude) && std::isfinite(data.fix.longitude);
      if (data.set & (MODE_SET | LATLON_SET)) {
        latest_.latitude = has_fix ? data.fix.latitude : 0;
        latest_.longitude = has_fix ? data.fix.longitude : 0;
      }
      if (data.set & SATELLITE_SET) latest_.satellites_used = data.satellites_used;
      received_ = std::chrono::steady_clock::now();
    }
    // Set after the record is stored and the mutex released, so a woken thread finds the new data
    // and need not wait for this one.
    if (new_data_) new_data_->Set();
  }
}

bool GpsdDriver::Close() {
  if (!connection_) return false;
  stop_.Set();
  // The reader checks stop_ between waits of 0.2 s. Joining first means that nothing reads the
  // connection while it is closed, and that the event is not set after Close returns.
  reader_.join();
  gps_stream(&connection_->data, WATCH_DISABLE, nullptr);
  gps_close(&connection_->data);
  connection_.reset();
  new_data_ = nullptr;
  return true;
}

#else  // no libgps: a device without a receiver

struct GpsdDriver::Connection {};

bool GpsdDriver::Available() { return false; }
bool GpsdDriver::Open(ManualResetEvent*) { return false; }
void GpsdDriver::ReadReports() {}
bool GpsdDriver::Close() { return false; }

#endif

GpsdDriver::GpsdDriver(GpsdAddress address) : address_(std::move(address)) {}

// Destroying a std::thread that is still joinable ends the program, so the reader is joined here
// if the owner did not call Close.
GpsdDriver::~GpsdDriver() { Close(); }

bool GpsdDriver::GetPosition(int max_age_ms, GpsPosition* out) {
  if (!connection_) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  if (latest_.version == 0) return false;
  // The steady clock keeps the age right when the system time is changed; a record exactly
  // `max_age_ms` old still counts.
  if (std::chrono::steady_clock::now() - received_ > std::chrono::milliseconds(max_age_ms)) return false;
  *out = latest_;
  return true;
}

}  // namespace px
