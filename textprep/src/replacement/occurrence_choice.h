// The occurrences one entry's pass of a replacement run replaces. Of those
// queued for the entry, it keeps the ones the text still holds, each once,
// checked in constant time against the current state of its unit; groups
// them into runs of overlapping occurrences by walking the list around them;
// and chooses in each run, left to right, every occurrence that begins after
// the one chosen before it ends (replacement_run.cpp says what that costs).
// Inline, with the run.
#ifndef TARNWICK_HELPER_REPLACEMENT_OCCURRENCE_CHOICE_H_
#define TARNWICK_HELPER_REPLACEMENT_OCCURRENCE_CHOICE_H_

#include <cstdint>
#include <vector>

#include "replacement/key_automaton.h"
#include "replacement/unit_list.h"

namespace tarnwick_helper {

class OccurrenceChoice {
 public:
  using NodeId = UnitList::NodeId;

  explicit OccurrenceChoice(const KeyAutomaton& automaton) : automaton_(automaton) {
    occurrences_.reserve(64);
    chosen_.reserve(64);
  }

  // The ends of the occurrences of `key` that the pass replaces, of those
  // ending at the nodes `waiting`. Marks the units it walks in `units`.
  const std::vector<NodeId>& Choose(UnitList& units, const std::vector<NodeId>& waiting,
                                    std::uint32_t key, std::uint32_t key_length);

 private:
  void MarkCurrentOccurrences(UnitList& units, const std::vector<NodeId>& waiting,
                              std::uint32_t key);
  NodeId RunStart(const UnitList& units, NodeId end, std::uint32_t key_length) const;
  void ChooseInRun(UnitList& units, NodeId first, std::uint32_t key_length);

  const KeyAutomaton& automaton_;
  // Marks of the current pass: an occurrence it holds, and one it has walked.
  std::uint32_t candidate_ = 0;
  std::uint32_t visited_ = 0;
  // Per pass, kept to reuse their storage.
  std::vector<NodeId> occurrences_;
  std::vector<NodeId> chosen_;
};

inline const std::vector<UnitList::NodeId>& OccurrenceChoice::Choose(
    UnitList& units, const std::vector<NodeId>& waiting, std::uint32_t key,
    std::uint32_t key_length) {
  candidate_ += 2;
  visited_ = candidate_ + 1;
  MarkCurrentOccurrences(units, waiting, key);
  chosen_.clear();
  for (const NodeId end : occurrences_) {
    if (units[end].mark == candidate_) {
      ChooseInRun(units, RunStart(units, end, key_length), key_length);
    }
  }
  return chosen_;
}

// Keeps the waiting occurrences that the text still holds, each once.
inline void OccurrenceChoice::MarkCurrentOccurrences(UnitList& units,
                                                     const std::vector<NodeId>& waiting,
                                                     std::uint32_t key) {
  occurrences_.clear();
  for (const NodeId end : waiting) {
    UnitList::Node& node = units[end];
    if (node.state == UnitList::kReplaced || node.mark == candidate_ ||
        !automaton_.EndsIn(key, node.state)) {
      continue;
    }
    node.mark = candidate_;
    occurrences_.push_back(end);
  }
}

// The end of the first occurrence in the run of overlapping ones that holds
// the occurrence ending at `end`. Two occurrences overlap when their ends
// are less than a key length apart.
inline UnitList::NodeId OccurrenceChoice::RunStart(const UnitList& units, NodeId end,
                                                   std::uint32_t key_length) const {
  NodeId first = end;
  NodeId node = end;
  for (std::uint32_t steps = 0; steps + 1 < key_length;) {
    node = units[node].prev;
    if (node == UnitList::kHead) break;
    ++steps;
    if (units[node].mark == candidate_) {
      first = node;
      steps = 0;
    }
  }
  return first;
}

// Walks a run from its first occurrence and chooses, left to right, each
// occurrence that begins after the end of the one chosen before.
inline void OccurrenceChoice::ChooseInRun(UnitList& units, NodeId first, std::uint32_t key_length) {
  units[first].mark = visited_;
  chosen_.push_back(first);
  std::uint32_t since_chosen = 0;
  std::uint32_t since_occurrence = 0;
  for (NodeId node = units[first].next; node != UnitList::kTail; node = units[node].next) {
    ++since_chosen;
    if (++since_occurrence >= key_length) break;
    if (units[node].mark != candidate_) continue;
    units[node].mark = visited_;
    since_occurrence = 0;
    if (since_chosen >= key_length) {
      chosen_.push_back(node);
      since_chosen = 0;
    }
  }
}

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_OCCURRENCE_CHOICE_H_
