// What tests of threads that meet on one object share: a count of readers'
// rounds that writers wait on, so that readers meet changes even when the
// writers would be done before a reader is scheduled; and a log of faults
// found on other threads, reported once they are joined.
#ifndef TARNWICK_TESTS_CONCURRENT_CHECKS_H_
#define TARNWICK_TESTS_CONCURRENT_CHECKS_H_

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace concurrent_checks {

class ReadProgress {
 public:
  // A reader finished a round.
  void Read() { ++reads_; }
  // Waits until readers have finished `count` more rounds; they must keep
  // reading until the writer is done.
  void AwaitReads(long count) const {
    const long target = reads_.load() + count;
    while (reads_.load() < target) std::this_thread::yield();
  }

 private:
  std::atomic<long> reads_{0};
};

class FaultLog {
 public:
  void Add(std::string fault) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (faults_.size() < kKept) faults_.push_back(std::move(fault));
  }
  std::vector<std::string> Faults() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
  }

 private:
  static constexpr std::size_t kKept = 20;  // enough to see a pattern
  mutable std::mutex mutex_;
  std::vector<std::string> faults_;
};

}  // namespace concurrent_checks

#endif  // TARNWICK_TESTS_CONCURRENT_CHECKS_H_
