// The scans of a replacement run: they bring the automaton states of its
// units up to date and queue each occurrence of a key they find for the next
// entry with that key that has not had its pass. The first scan reads the
// whole text; after a replacement, the rescan reads through the value and on
// until the states are what they were and no key reaches back into the
// change (replacement_run.cpp says what that costs). Inline, with the run.
#ifndef TARNWICK_HELPER_REPLACEMENT_OCCURRENCE_SCAN_H_
#define TARNWICK_HELPER_REPLACEMENT_OCCURRENCE_SCAN_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "replacement/key_automaton.h"
#include "replacement/pending_matches.h"
#include "replacement/replacement_tables.h"
#include "replacement/unit_list.h"

namespace tarnwick_helper {

class OccurrenceScan {
 public:
  using NodeId = UnitList::NodeId;
  using State = UnitList::State;

  explicit OccurrenceScan(const ReplacementTables& tables)
      : tables_(tables), automaton_(tables.automaton) {}

  // Lays `text` out in `units` and queues every occurrence in it, for the
  // entries from the first on; false when no key occurs in it.
  bool Read(std::u16string_view text, UnitList& units);

  bool Done() const { return pending_.Empty(); }

  // The first entry with occurrences waiting, with their ends in `waiting`.
  // What the scans find from now on is for the entries after it, its own
  // key's included.
  std::uint32_t TakeNextEntry(std::vector<NodeId>& waiting);

  // Brings the states after `before` up to date and queues the occurrences
  // that reach into what changed: the units between `before` and `after`, or
  // the join between them.
  void Rescan(UnitList& units, NodeId before, NodeId after);

 private:
  // Calls on_entry(entry) for each key longer than `longer_than` that ends in
  // `state`, with the next entry of that key that has not had its pass yet.
  template <typename OnEntry>
  void ForEachEntryEndingAt(State state, std::uint32_t longer_than, OnEntry on_entry) const {
    automaton_.ForEachKeyEndingIn(state, longer_than, [&](std::uint32_t key) {
      const std::uint32_t entry = tables_.NextEntryFrom(key, next_entry_);
      if (entry != ReplacementTables::kNoEntry) on_entry(entry);
    });
  }

  // Queues the keys longer than `longer_than` that end at `node`.
  void NoteKeysEndingAt(NodeId node, State state, std::uint32_t longer_than) {
    ForEachEntryEndingAt(state, longer_than,
                         [&](std::uint32_t entry) { pending_.Add(entry, node); });
  }

  const ReplacementTables& tables_;
  const KeyAutomaton& automaton_;
  PendingMatches pending_;
  std::uint32_t next_entry_ = 0;  // the entries before it have had their pass
};

inline bool OccurrenceScan::Read(std::u16string_view text, UnitList& units) {
  next_entry_ = 0;
  pending_.Reset(text.size());
  State state = KeyAutomaton::kRoot;
  units.Read(text, [&](NodeId node, char16_t folded) {
    state = automaton_.Next(state, folded);
    ForEachEntryEndingAt(state, 0,
                         [&](std::uint32_t entry) { pending_.AddFromFirstScan(entry, node); });
    return state;
  });
  pending_.SortFirstScan();
  return !pending_.Empty();
}

inline std::uint32_t OccurrenceScan::TakeNextEntry(std::vector<NodeId>& waiting) {
  const std::uint32_t entry = pending_.TakeFirstEntry(waiting);
  next_entry_ = entry + 1;
  return entry;
}

inline void OccurrenceScan::Rescan(UnitList& units, NodeId before, NodeId after) {
  State state = units[before].state;
  for (NodeId node = units[before].next; node != after; node = units[node].next) {
    state = automaton_.Next(state, units[node].folded);
    units[node].state = state;
    NoteKeysEndingAt(node, state, 0);
  }
  // Past the change, a key at `distance` units reaches into it when it is
  // longer than that. Once the state is what it was and too short to reach
  // back, every later state is what it was too.
  std::uint32_t distance = 0;
  for (NodeId node = after; node != UnitList::kTail; node = units[node].next) {
    ++distance;
    state = automaton_.Next(state, units[node].folded);
    const State old_state = units[node].state;
    units[node].state = state;
    NoteKeysEndingAt(node, state, distance);
    if (state == old_state && automaton_.Depth(state) <= distance) break;
  }
}

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_OCCURRENCE_SCAN_H_
