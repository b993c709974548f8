// The test double of the message service.
#ifndef PXVIEW_TESTS_TESTING_MESSAGE_RECORDER_H_
#define PXVIEW_TESTS_TESTING_MESSAGE_RECORDER_H_

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message.h"

namespace px {

// Records every message and answers from a queue of scripted answers (the
// first button when the queue is empty).
class MessageRecorder : public MessageSink {
 public:
  struct Message {
    std::u16string text;
    std::u16string caption;
    MessageIcon icon;
    MessageButtons buttons;
  };

  // Installs itself as the process sink; the destructor restores the sink
  // that was installed before.
  MessageRecorder();
  ~MessageRecorder() override;

  MessageResult Show(const std::u16string& text, const std::u16string& caption, MessageIcon icon,
                     MessageButtons buttons) override;

  void QueueAnswer(MessageResult answer);
  std::vector<Message> messages() const;
  // The recorded messages as their one-line forms, for compact assertions.
  std::vector<std::string> lines() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Message> messages_;
  std::deque<MessageResult> answers_;
  MessageSink* previous_;
};

}  // namespace px

#endif  // PXVIEW_TESTS_TESTING_MESSAGE_RECORDER_H_
