/*
 * Exercises a bounded blocking queue from both ends: order, closing, waiting and moving. Take
 * gives an optional that is empty only when the queue is closed and drained, so a consumer can
 * loop until it gets nothing. Put blocks while the queue is full, which is why threaded tests keep
 * taking or close the queue before they join.
 */
#include "message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "host_fakes.h"

namespace brivox_trel {
namespace {

Message Numbered(int n) { return Message{{"n", n}}; }

TEST(MessageQueue, TakesInTheOrderPut) {
  MessageQueue queue;
  for (int i = 0; i < 5; ++i) queue.Put(Numbered(i));
  queue.Put(Message());  // the empty message is queued like any other
  for (int i = 0; i < 5; ++i) {
    const auto message = queue.Take();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->at("n"), i);
  }
  // The null message comes back inside a filled optional, which keeps it apart from the empty
  // optional that marks the end.
  const auto empty = queue.Take();
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->is_null());
}

TEST(MessageQueue, ClosedQueueStillHandsOutWhatIsQueued) {
  MessageQueue queue;
  queue.Put(Numbered(1));
  queue.Put(Numbered(2));
  queue.Close();
  EXPECT_EQ(queue.Take()->at("n"), 1);
  EXPECT_EQ(queue.Take()->at("n"), 2);
  EXPECT_FALSE(queue.Take());
  // The end is lasting: a further Take returns empty at once instead of blocking.
  EXPECT_FALSE(queue.Take());
}

TEST(MessageQueue, CloseWakesAWaitingConsumer) {
  MessageQueue queue;
  // Starts as true so that the final false can only come from Take. The test holds whether Close
  // runs before or after the consumer starts to wait.
  std::atomic<bool> got_message{true};
  std::thread consumer([&] { got_message = queue.Take().has_value(); });
  queue.Close();
  consumer.join();
  EXPECT_FALSE(got_message);
}

TEST(MessageQueue, ConsumerWaitsForAMessage) {
  MessageQueue queue;
  std::vector<int> taken;
  std::thread consumer([&] {
    while (auto message = queue.Take()) taken.push_back(message->at("n").get<int>());
  });
  // A hundred messages are more than the queue holds, so the producer may have to wait as well.
  // The vector is read only after the join.
  for (int i = 0; i < 100; ++i) queue.Put(Numbered(i));
  queue.Close();
  consumer.join();
  ASSERT_EQ(taken.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(taken[static_cast<std::size_t>(i)], i);
}

TEST(MessageQueue, ProducerWaitsWhileThirtyTwoAreQueued) {
  MessageQueue queue;
  constexpr int kMessages = 40;
  std::atomic<int> put{0};
  std::thread producer([&] {
    for (int i = 0; i < kMessages; ++i) {
      queue.Put(Numbered(i));
      ++put;
    }
  });
  // Wait until the queue is full; the producer can go no further.
  const auto deadline = std::chrono::steady_clock::now() + testing::kGuard;
  // The deadline keeps a queue that blocks too early from hanging the loop; the check after it
  // then reports the count.
  while (put < static_cast<int>(MessageQueue::kCapacity) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_EQ(put, static_cast<int>(MessageQueue::kCapacity));
  for (int taken = 1; taken <= kMessages; ++taken) {
    const auto message = queue.Take();
    // value_or turns a missing message into a plain mismatch, so the loop goes on taking and the
    // producer can finish before the join.
    EXPECT_EQ(message.value_or(Message()), Numbered(taken - 1));
    // Every completed Put has a place: at most 32 beyond those taken.
    EXPECT_LE(put.load(), taken + static_cast<int>(MessageQueue::kCapacity));
  }
  producer.join();
  EXPECT_EQ(put, kMessages);
}

TEST(MessageQueue, MessagesAreMovedNotCopied) {
  MessageQueue queue;
  Message message = Numbered(3);
  // Far too long to be stored inside the string object, so the characters live on the heap. A move
  // hands over that buffer and its address, while a copy would have a new one.
  message["text"] = std::string(100000, 'x');
  const char* storage = message["text"].get_ref<const std::string&>().data();
  queue.Put(std::move(message));
  const auto taken = queue.Take();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->at("text").get_ref<const std::string&>().data(), storage);
}

}  // namespace
}  // namespace brivox_trel
