// Message boxes. Every message the program shows goes through ShowMessage, which
// hands it to the process-wide MessageSink: a modal Qt box in the program, one
// line on stdout in pxsurvey, a recorder in tests.
#ifndef PXVIEW_PLATFORM_MESSAGE_H_
#define PXVIEW_PLATFORM_MESSAGE_H_

#include <string>
#include <vector>

namespace px {

enum class MessageIcon { kNone, kInformation, kExclamation, kStop, kQuestion };
enum class MessageButtons { kOk, kOkCancel, kYesNo };
enum class MessageResult { kOk, kCancel, kYes, kNo };

// The caption of a box whose caller names none.
inline constexpr char16_t kProgramName[] = u"PXView";

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows the message and returns once the user has answered it.
  virtual MessageResult Show(const std::u16string& text, const std::u16string& caption,
                             MessageIcon icon, MessageButtons buttons) = 0;
};

// Installs the sink for the whole process (not owned; null restores the default,
// which writes the message line to stderr and answers with the first button).
void SetMessageSink(MessageSink* sink);
MessageSink* GetMessageSink();

MessageResult ShowMessage(const std::u16string& text, const std::u16string& caption = kProgramName,
                          MessageIcon icon = MessageIcon::kNone,
                          MessageButtons buttons = MessageButtons::kOk);

// The one-line form of a message: "[<caption>] <text>" with CR written as \r,
// LF as \n and backslash as \\, in UTF-8.
std::string MessageLine(const std::u16string& text, const std::u16string& caption);

// The answer a person gives by pressing the first button: Yes or OK.
MessageResult FirstButton(MessageButtons buttons);

// Prints every message as its line on stdout and answers with the first button.
class LineMessageSink : public MessageSink {
 public:
  MessageResult Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                     MessageButtons buttons) override;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_MESSAGE_H_
