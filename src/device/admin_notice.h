// "Please notify the Admin!": the one message for a device that cannot keep its
// results (no work root, folders or upload file that cannot be made). After it
// the program asks its main window to close, when there is one.
#ifndef PXVIEW_DEVICE_ADMIN_NOTICE_H_
#define PXVIEW_DEVICE_ADMIN_NOTICE_H_

#include <functional>

namespace px {

inline constexpr char16_t kNotifyAdminText[] = u"Please notify the Admin!";

// Installed by the main window while it exists; called (posted, never
// synchronously closing) after the message. Empty = no main window.
void SetCloseRequestHandler(std::function<void()> handler);

// Shows the message, then requests the main window to close if there is one.
void NotifyAdminAndClose();

}  // namespace px

#endif  // PXVIEW_DEVICE_ADMIN_NOTICE_H_
