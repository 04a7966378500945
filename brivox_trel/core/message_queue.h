// The bounded queue between the reader and the dispatcher.
#ifndef BRIVOX_TREL_CORE_MESSAGE_QUEUE_H_
#define BRIVOX_TREL_CORE_MESSAGE_QUEUE_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "message.h"

namespace brivox_trel {

class MessageQueue {
 public:
  static constexpr std::size_t kCapacity = 32;

  // Waits while kCapacity messages are waiting.
  void Put(Message message);

  // Waits for a message; nothing once the queue is closed and empty.
  std::optional<Message> Take();

  // Lets the consumer finish once it has taken what is queued.
  void Close();

 private:
  std::mutex mutex_;
  std::condition_variable not_full_;
  std::condition_variable not_empty_;
  std::deque<Message> messages_;
  bool closed_ = false;
};

}  // namespace brivox_trel

#endif  // BRIVOX_TREL_CORE_MESSAGE_QUEUE_H_
