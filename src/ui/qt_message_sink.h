// The program's message boxes: a modal QMessageBox with caption, icon and
// buttons, shown on the user-interface thread whichever thread asks.
#ifndef PXVIEW_UI_QT_MESSAGE_SINK_H_
#define PXVIEW_UI_QT_MESSAGE_SINK_H_

#include <memory>

#include "platform/message.h"

namespace px {

class DeviceMessageBox;

// The box the program shows for a message, not yet shown.
std::unique_ptr<DeviceMessageBox> MakeMessageBox(const std::u16string& text, const std::u16string& caption,
                                                 MessageIcon icon, MessageButtons buttons);

class QtMessageSink : public MessageSink {
 public:
  MessageResult Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                     MessageButtons buttons) override;
};

}  // namespace px

#endif  // PXVIEW_UI_QT_MESSAGE_SINK_H_
