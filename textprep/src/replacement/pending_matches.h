// Key occurrences waiting for the entry that will look at them, served in
// list order of the entries.
#ifndef TARNWICK_HELPER_REPLACEMENT_PENDING_MATCHES_H_
#define TARNWICK_HELPER_REPLACEMENT_PENDING_MATCHES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarnwick_helper {

// The first scan of a text brings most occurrences at once; they are sorted
// by entry in one go (a radix sort, linear) and then read in order. Those
// found later, a few per replacement, go through a binary heap. An item is
// the entry in the high half of a number and the node in the low half, so
// that numbers order as entries do.
class PendingMatches {
 public:
  // Empties the queue, with room for about as many items as a text of
  // `units` units usually brings.
  void Reset(std::size_t units) {
    first_scan_.clear();
    heap_.clear();
    next_ = 0;
    first_scan_.reserve(units / 2 + 16);
    heap_.reserve(units / 4 + 16);
  }

  // Occurrences of the first scan, in any order, until SortFirstScan.
  void AddFromFirstScan(std::uint32_t entry, std::uint32_t node) {
    first_scan_.push_back(Item(entry, node));
  }
  void SortFirstScan();

  // An occurrence found later, for an entry after the last one served.
  void Add(std::uint32_t entry, std::uint32_t node) {
    heap_.push_back(Item(entry, node));
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
  }

  bool Empty() const { return next_ == first_scan_.size() && heap_.empty(); }

  // Removes every occurrence waiting for the first entry that has any, puts
  // their nodes into `nodes` and returns that entry. Not for an empty queue.
  std::uint32_t TakeFirstEntry(std::vector<std::uint32_t>& nodes) {
    std::uint32_t entry = UINT32_MAX;
    if (next_ < first_scan_.size()) entry = EntryOf(first_scan_[next_]);
    if (!heap_.empty()) entry = std::min(entry, EntryOf(heap_.front()));
    nodes.clear();
    for (; next_ < first_scan_.size() && EntryOf(first_scan_[next_]) == entry; ++next_) {
      nodes.push_back(NodeOf(first_scan_[next_]));
    }
    while (!heap_.empty() && EntryOf(heap_.front()) == entry) {
      nodes.push_back(NodeOf(heap_.front()));
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
      heap_.pop_back();
    }
    return entry;
  }

 private:
  static std::uint64_t Item(std::uint32_t entry, std::uint32_t node) {
    return static_cast<std::uint64_t>(entry) << 32 | node;
  }
  static std::uint32_t EntryOf(std::uint64_t item) {
    return static_cast<std::uint32_t>(item >> 32);
  }
  static std::uint32_t NodeOf(std::uint64_t item) { return static_cast<std::uint32_t>(item); }

  std::vector<std::uint64_t> first_scan_;
  std::size_t next_ = 0;  // the first item of first_scan_ not yet served
  std::vector<std::uint64_t> heap_;
};

// Least significant digit first, eleven bits of the entry at a time, as
// many digits as the largest entry has. A short text's few items are
// quicker to sort by comparison.
inline void PendingMatches::SortFirstScan() {
  constexpr int kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  if (first_scan_.size() < kDigits) {
    std::sort(first_scan_.begin(), first_scan_.end());
    return;
  }
  std::uint64_t largest = 0;
  for (const std::uint64_t item : first_scan_) largest = std::max(largest, item);
  std::vector<std::uint64_t> sorted(first_scan_.size());
  for (int shift = 32; shift < 64 && (largest >> shift) != 0; shift += kDigitBits) {
    std::vector<std::size_t> start(kDigits + 1, 0);
    for (const std::uint64_t item : first_scan_) ++start[((item >> shift) & (kDigits - 1)) + 1];
    for (std::size_t d = 0; d < kDigits; ++d) start[d + 1] += start[d];
    for (const std::uint64_t item : first_scan_) {
      sorted[start[(item >> shift) & (kDigits - 1)]++] = item;
    }
    first_scan_.swap(sorted);
  }
}

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_PENDING_MATCHES_H_
