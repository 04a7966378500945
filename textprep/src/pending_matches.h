// Key occurrences waiting for the entry that will look at them, served in
// list order of the entries.
#ifndef TARNWICK_HELPER_PENDING_MATCHES_H_
#define TARNWICK_HELPER_PENDING_MATCHES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick_helper {

// Entries are served in increasing order and an occurrence is only ever
// added for an entry after the last one served, so a radix heap fits: an
// addition is a push onto a bucket, and an item moves to a lower bucket at
// most 32 times over its life (usually once or twice), where a binary heap
// would pay a logarithm on every addition and removal.
class PendingMatches {
 public:
  // An occurrence ending at `node` for `entry` to look at; `entry` comes
  // after the last one served.
  void Add(std::uint32_t entry, std::uint32_t node) {
    buckets_[BucketOf(entry)].push_back(Item{entry, node});
    ++size_;
  }

  bool Empty() const { return size_ == 0; }

  // Removes every occurrence waiting for the first entry that has any, puts
  // their nodes into `nodes` and returns that entry. Not for an empty queue.
  std::uint32_t TakeFirstEntry(std::vector<std::uint32_t>& nodes) {
    if (buckets_[0].empty()) MoveToFirstEntry();
    nodes.clear();
    for (const Item& item : buckets_[0]) nodes.push_back(item.node);
    size_ -= buckets_[0].size();
    buckets_[0].clear();
    return served_;
  }

 private:
  struct Item {
    std::uint32_t entry;
    std::uint32_t node;
  };

  // Bucket 0 holds the entry `served_`; bucket b the entries whose highest
  // bit that differs from `served_` is bit b - 1.
  std::size_t BucketOf(std::uint32_t entry) const {
    return entry == served_ ? 0 : 32 - static_cast<std::size_t>(__builtin_clz(entry ^ served_));
  }

  // Makes the smallest waiting entry the served one; the lowest non-empty
  // bucket holds it, and its items all move to lower buckets.
  void MoveToFirstEntry() {
    std::size_t bucket = 1;
    while (buckets_[bucket].empty()) ++bucket;
    std::vector<Item> items;
    items.swap(buckets_[bucket]);
    served_ = items.front().entry;
    for (const Item& item : items) served_ = item.entry < served_ ? item.entry : served_;
    for (const Item& item : items) buckets_[BucketOf(item.entry)].push_back(item);
    items.clear();
    buckets_[bucket].swap(items);  // keeps the bucket's storage
  }

  std::array<std::vector<Item>, 33> buckets_;
  std::uint32_t served_ = 0;
  std::size_t size_ = 0;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PENDING_MATCHES_H_
