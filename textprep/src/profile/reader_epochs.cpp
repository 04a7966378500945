// How the two reader counts protect what a writer unpublishes.
//
// A reader reads the epoch e (0 or 1), adds itself to pinned_[e], and reads
// the epoch again; if a writer flipped it in between, the reader takes itself
// out and starts over. It then loads published pointers, and leaves by
// taking itself out of pinned_[e]. A writer, after unpublishing, flips the
// epoch and waits until pinned_ of the epoch it left reads 0.
//
// Why a writer Wk that returns from AwaitReaders frees nothing a reader still
// uses. Every access to epoch_, pinned_ and the published pointers is
// sequentially consistent, so all of them fall into one total order S that
// agrees with each thread's program order. Let reader R have loaded a
// pointer that Wk unpublished: that load came before Wk's unpublishing in S,
// and R's second read of the epoch (its check C) came before the load, so C
// precedes Wk's flip Fk. C read the value of the last flip before it:
//   - if no flip lies between C and Fk, R counts in the epoch Fk leaves; R's
//     increment precedes Wk's wait in S, so the wait reads 0 only once R's
//     decrement is in: R has left;
//   - otherwise the first flip after C, by an earlier writer Wj, left R's
//     epoch, and Wj waited for that count to read 0 before it returned,
//     which was before Wk began (writers are serialised): R has left.
// A reader whose check follows Fk loads only after Wk's unpublishing and
// cannot see what Wk frees. The count that reads 0 was last written by the
// reader's decrement or by later read-modify-writes of it, so each reader's
// accesses happen before the writer's free: there is no data race either.
//
// Progress and cost. A reader never waits; it repeats its entry only when a
// writer flipped the epoch during it. A writer waits only for readers that
// entered before its flip, and only for as long as they stay pinned. A
// reader pays two loads and two read-modify-writes of counters that readers
// on other cores share; a writer pays one store and the wait.
#include "profile/reader_epochs.h"

#include <thread>

namespace tarnwick_helper {

std::size_t ReaderEpochs::Enter() {
  for (;;) {
    const std::size_t epoch = epoch_.load();
    pinned_[epoch].fetch_add(1);
    if (epoch_.load() == epoch) return epoch;
    pinned_[epoch].fetch_sub(1);
  }
}

void ReaderEpochs::Leave(std::size_t epoch) { pinned_[epoch].fetch_sub(1); }

void ReaderEpochs::AwaitReaders() {
  const std::size_t left = epoch_.load();
  epoch_.store(left ^ 1);
  while (pinned_[left].load() != 0) std::this_thread::yield();
}

}  // namespace tarnwick_helper
