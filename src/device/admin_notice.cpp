/*
 * Shows the admin message, then calls the installed close handler, which a mutex guards against
 * being replaced meanwhile.
 */
#include "device/admin_notice.h"

#include <mutex>

#include "platform/message.h"

namespace px {
namespace {

std::mutex handler_mutex;
std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void SetCloseRequestHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(handler_mutex);
  Handler() = std::move(handler);
}

void NotifyAdminAndClose() {
  ShowMessage(kNotifyAdminText);
  std::function<void()> handler;
  {
    // Copied under the lock but called after its release, so a handler may itself call
    // SetCloseRequestHandler.
    std::lock_guard<std::mutex> lock(handler_mutex);
    handler = Handler();
  }
  if (handler) handler();
}

}  // namespace px
