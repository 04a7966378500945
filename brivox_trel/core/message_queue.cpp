/*
 * Passes messages between threads in the order they were put, with one mutex over the deque and
 * the closed flag and one condition variable for each side's wait.
 */
#include "message_queue.h"

#include <utility>

namespace brivox_trel {

void MessageQueue::Put(Message message) {
  std::unique_lock<std::mutex> lock(mutex_);
  not_full_.wait(lock, [this] { return messages_.size() < kCapacity; });
  messages_.push_back(std::move(message));
  lock.unlock();
  not_empty_.notify_one();
}

std::optional<Message> MessageQueue::Take() {
  std::unique_lock<std::mutex> lock(mutex_);
  not_empty_.wait(lock, [this] { return !messages_.empty() || closed_; });
  // Empty here implies closed, so messages queued before Close are still handed out.
  if (messages_.empty()) return std::nullopt;
  std::optional<Message> message(std::move(messages_.front()));
  messages_.pop_front();
  lock.unlock();
  not_full_.notify_one();
  return message;
}

void MessageQueue::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  not_empty_.notify_all();
}

}  // namespace brivox_trel
