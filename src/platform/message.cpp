/*
 * Passes each message to whichever sink is installed and returns that sink's answer. The two sinks
 * here print the text through MessageLine and answer at once through FirstButton, so a run without
 * a user does not wait.
 */
#include "platform/message.h"

#include <atomic>
#include <cstdio>

#include "platform/text.h"

namespace px {
namespace {

class StderrSink : public MessageSink {
 public:
  MessageResult Show(const std::u16string& text, const std::u16string& caption, MessageIcon,
                     MessageButtons buttons) override {
    std::fprintf(stderr, "%s\n", MessageLine(text, caption).c_str());
    return FirstButton(buttons);
  }
};

StderrSink default_sink;
std::atomic<MessageSink*> current_sink{nullptr};

}  // namespace

MessageResult FirstButton(MessageButtons buttons) {
  return buttons == MessageButtons::kYesNo ? MessageResult::kYes : MessageResult::kOk;
}

void SetMessageSink(MessageSink* sink) { current_sink = sink; }

MessageSink* GetMessageSink() {
  // Loaded once, so the pointer tested is the pointer returned even if another thread installs a
  // sink meanwhile.
  MessageSink* sink = current_sink;
  return sink ? sink : &default_sink;
}

MessageResult ShowMessage(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                          MessageButtons buttons) {
  return GetMessageSink()->Show(text, caption, icon, buttons);
}

std::string MessageLine(const std::u16string& text, const std::u16string& caption) {
  std::u16string line = u"[" + caption + u"] ";
  for (char16_t c : text) {
    if (c == u'\r') line += u"\\r";
    else if (c == u'\n') line += u"\\n";
    else if (c == u'\\') line += u"\\\\";
    else line += c;
  }
  return Utf16ToUtf8(line);
}

MessageResult LineMessageSink::Show(const std::u16string& text, const std::u16string& caption, MessageIcon,
                                    MessageButtons buttons) {
  std::printf("%s\n", MessageLine(text, caption).c_str());
  // A piped stdout is buffered in blocks; the flush gets the line out before the caller goes on.
  std::fflush(stdout);
  return FirstButton(buttons);
}

}  // namespace px
