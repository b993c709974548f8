#include "platform/message.h"

#include <atomic>
#include <cstdio>

#include "platform/text.h"

namespace px {
namespace {

MessageResult FirstButton(MessageButtons buttons) {
  return buttons == MessageButtons::kYesNo ? MessageResult::kYes : MessageResult::kOk;
}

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

void SetMessageSink(MessageSink* sink) { current_sink = sink; }

MessageSink* GetMessageSink() {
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
  std::fflush(stdout);
  return FirstButton(buttons);
}

MessageRecorder::MessageRecorder() : previous_(GetMessageSink()) { SetMessageSink(this); }

MessageRecorder::~MessageRecorder() { SetMessageSink(previous_ == &default_sink ? nullptr : previous_); }

MessageResult MessageRecorder::Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                                    MessageButtons buttons) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back({text, caption, icon, buttons});
  if (answers_.empty()) return FirstButton(buttons);
  MessageResult answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void MessageRecorder::QueueAnswer(MessageResult answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(answer);
}

std::vector<MessageRecorder::Message> MessageRecorder::messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

std::vector<std::string> MessageRecorder::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (const Message& m : messages_) out.push_back(MessageLine(m.text, m.caption));
  return out;
}

void MessageRecorder::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.clear();
  answers_.clear();
}

}  // namespace px
