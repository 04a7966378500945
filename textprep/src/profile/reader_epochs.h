// Reader counts in two epochs: lets a writer free what it has unpublished
// once no reader can still be looking at it, while readers never wait.
//
// A reader holds a Pin while it follows published pointers. A writer first
// unpublishes (swaps the published pointer away), then calls AwaitReaders,
// then frees. Writers must be serialised among themselves (the caller's
// mutex); readers need no lock. See reader_epochs.cpp for why this is enough.
#ifndef TARNWICK_HELPER_PROFILE_READER_EPOCHS_H_
#define TARNWICK_HELPER_PROFILE_READER_EPOCHS_H_

#include <atomic>
#include <cstddef>

namespace tarnwick_helper {

class ReaderEpochs {
 public:
  ReaderEpochs() = default;
  ReaderEpochs(const ReaderEpochs&) = delete;
  ReaderEpochs& operator=(const ReaderEpochs&) = delete;

  // A reader's stay: whatever it loads from a published pointer while the
  // pin lives stays allocated until the pin is gone.
  class Pin {
   public:
    explicit Pin(ReaderEpochs& epochs) : epochs_(epochs), epoch_(epochs.Enter()) {}
    ~Pin() { epochs_.Leave(epoch_); }
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

   private:
    ReaderEpochs& epochs_;
    std::size_t epoch_;
  };

  // Returns once every reader that could have loaded a pointer unpublished
  // before this call has left. Writers only, one at a time.
  void AwaitReaders();

 private:
  std::size_t Enter();
  void Leave(std::size_t epoch);

  std::atomic<std::size_t> epoch_{0};  // 0 or 1: the count new readers join
  std::atomic<std::size_t> pinned_[2] = {};
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_READER_EPOCHS_H_
