// Where the units of a replacement run came from, for an explained run: which
// entry replaced what, as changes of the stretch the run read.
//
// How it works, and what it costs. Every unit of the run's list carries its
// origin: a unit of the stretch it read, or the replacement that inserted
// it. A replacement that takes away units inserted by earlier ones joins
// them (union-find): a later entry that rewrote part of an earlier one's
// value makes one change with both causes, in the order they applied. A
// change's span of the stretch runs from the first to the last original
// unit its replacements took; a change whose span holds another's (an
// earlier replacement by nothing, between units a later one took) absorbs
// it. What is left are disjoint spans, each fully replaced, and units of
// the stretch that stayed. One walk of the final list then places each
// change's output. The cost is linear in the stretch, the units inserted
// and the replacements, near enough (path halving).
#ifndef TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_ORIGINS_H_
#define TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_ORIGINS_H_

#include <cstdint>
#include <vector>

#include "edits/edits.h"

namespace tarnwick_helper {

// The list a run's entries belong to, and each entry's index in that list.
struct EntryCauses {
  CauseList list;
  const std::vector<std::uint32_t>* index;
};

// The recorder of an explained run: where its changes go, and how its
// entries are named.
struct RunEdits {
  static constexpr bool kRecords = true;
  EditRecorder recorder;
  EntryCauses causes;
};

class RunOrigins {
 public:
  // A new stretch of `length` units, held by nodes first_node, first_node + 1, ...
  void Read(std::uint32_t length, std::uint32_t first_node);
  // A replacement by `entry` begins; it takes units away (Consume), then
  // inserts its value's (Insert).
  void Begin(std::uint32_t entry);
  void Consume(std::uint32_t node);
  void Insert(std::uint32_t node);

  // Reports the changes of the stretch, which starts at in_offset of the
  // run's input and at out_offset of its output; `final_nodes` is the list
  // as it ends, in order.
  void Report(const std::vector<std::uint32_t>& final_nodes, std::size_t in_offset,
              std::size_t out_offset, const EntryCauses& causes, const EditRecorder& edits);

 private:
  static constexpr std::uint32_t kInserted = 0x80000000U;
  static constexpr std::uint32_t kNone = UINT32_MAX;

  struct Replacement {
    std::uint32_t entry;
    std::uint32_t parent;
    std::uint32_t low;  // original units taken, transitively
    std::uint32_t high;
  };

  std::uint32_t Find(std::uint32_t r);
  void Join(std::uint32_t from, std::uint32_t into);

  std::uint32_t length_ = 0;
  std::vector<std::uint32_t> origin_;  // per node: original unit, or kInserted | replacement
  std::vector<Replacement> replacements_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_ORIGINS_H_
