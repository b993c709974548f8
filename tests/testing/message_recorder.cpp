#include "testing/message_recorder.h"

namespace px {

MessageRecorder::MessageRecorder() : previous_(GetMessageSink()) { SetMessageSink(this); }

MessageRecorder::~MessageRecorder() { SetMessageSink(previous_); }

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
