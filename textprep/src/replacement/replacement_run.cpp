#include "replacement/replacement_run.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "replacement/pending_matches.h"
#include "replacement/replacement_origins.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// How the run works, and what it costs.
//
// An entry's pass replaces, left to right, the occurrences of its key that
// the text holds before the pass, skipping those that overlap one already
// replaced: what the pass inserts lies before the point where its search
// resumes, and the text after that point is what it was. So a pass needs
// only the occurrences of its key at its start.
//
// The text is a linked list of units, each with the automaton state after
// it. A state tells which keys end at that unit, so it is the whole truth
// about occurrences there. One scan of the text gives every state and every
// occurrence; each occurrence waits, in a queue ordered by entry, for the
// next entry with its key. A replacement unlinks the key's units, links in
// the value's, and rescans from the unit before: through the value, then on
// until a state is what it was and no key ending there reaches back into the
// change. That is at most the longest key further, and usually a unit or
// two. Every key that ends in the rescanned stretch and reaches into the
// change is a new occurrence and joins the queue.
//
// A queued occurrence may have been destroyed since; the pass checks each
// against the current state of its unit, in constant time. The survivors are
// grouped into runs of overlapping occurrences by walking the list around
// them, and each run is chosen greedily left to right. A run spans at most
// about twice the key per chosen occurrence, and each chosen occurrence
// costs the key's length to remove anyway.
//
// So a call costs, with l the longest key:
// - the scan of the text: linear, the automaton's fallbacks included, and a
//   linear sort of the occurrences it finds;
// - for each replacement: the key and the value, the rescan (at most l
//   units past the value, and at most l fallbacks where it starts), and for
//   each key found ending in the rescanned stretch a look-up and, when an
//   entry still awaits that key, a heap operation;
// - for each queued occurrence, a constant-time check when its entry comes.
// That is near-linear in the length of the text plus the occurrences found
// and the replacements made, whatever the text and the list. Entries whose
// keys never occur cost nothing: no part of a call walks the list.
//
// A unit that no key holds is never part of an occurrence and is never
// replaced, whatever the replacements around it insert. So the stretches
// between such units are independent texts, and a run reads only the
// stretches where a key occurs, one after the other, reusing its storage.
// On prose with a dictionary of words, the spaces cut it into words, and
// the list of units stays small enough for the cache however long the text.
template <typename Edits>
class ReplacementRun {
 public:
  ReplacementRun(const ReplacementTables& tables, const PackedPairs& entries)
      : tables_(tables), automaton_(tables.automaton), entries_(entries) {
    waiting_.reserve(64);
    occurrences_.reserve(64);
    chosen_.reserve(64);
  }

  // Reads a text in place of the one before; false when no key occurs in it.
  bool ReadText(std::u16string_view text);
  void ApplyEntries();
  void AppendText(std::u16string& out) const;
  // An explained run: reports the changes of the text it read, which began
  // at in_offset of the run's input and went to out_offset of its output.
  void Report(std::size_t in_offset, std::size_t out_offset, const Edits& edits);

 private:
  using NodeId = std::uint32_t;
  using State = KeyAutomaton::State;
  static constexpr NodeId kHead = 0;
  static constexpr NodeId kTail = 1;
  static constexpr NodeId kNoNode = UINT32_MAX;
  static constexpr State kReplaced = UINT32_MAX;

  struct Node {
    char16_t unit;
    char16_t folded;
    NodeId prev;
    NodeId next;
    State state;         // after this unit; kReplaced once unlinked
    std::uint32_t mark;  // candidate_ or visited_ during a pass
  };

  NodeId AddNode(char16_t unit, NodeId prev, NodeId next);
  template <typename OnEntry>
  void ForEachEntryEndingAt(State state, std::uint32_t longer_than, OnEntry on_entry) const;
  void NoteKeysEndingAt(NodeId node, State state, std::uint32_t longer_than);
  void ApplyEntry(std::uint32_t entry);
  void MarkCurrentOccurrences(std::uint32_t key);
  NodeId RunStart(NodeId end, std::uint32_t key_length) const;
  void ChooseInRun(NodeId first, std::uint32_t key_length);
  void Replace(NodeId end, std::uint32_t key_length, std::u16string_view value,
               std::uint32_t entry);
  void Rescan(NodeId before, NodeId after);

  const ReplacementTables& tables_;
  const KeyAutomaton& automaton_;
  const PackedPairs& entries_;
  std::vector<Node> nodes_;
  PendingMatches pending_;
  std::uint32_t next_entry_ = 0;  // the entries before it have had their pass
  std::uint32_t candidate_ = 0;   // marks of the current pass
  std::uint32_t visited_ = 0;
  std::size_t length_ = 0;  // of the text as it stands
  // Per pass, kept to reuse their storage.
  std::vector<NodeId> waiting_;
  std::vector<NodeId> occurrences_;
  std::vector<NodeId> chosen_;
  NodeId free_ = kNoNode;  // replaced nodes, chained through `next`, to be used again
  // Kept by an explained run only.
  struct NoOrigins {};
  std::conditional_t<Edits::kRecords, RunOrigins, NoOrigins> origins_;
};

// Takes a replaced node where there is one, so that the nodes stay about as
// many as the units of the text, however often it is rewritten. A queued
// occurrence that still names a reused node is checked against what the
// node holds now, like any other.
template <typename Edits>
typename ReplacementRun<Edits>::NodeId ReplacementRun<Edits>::AddNode(char16_t unit, NodeId prev,
                                                                      NodeId next) {
  const Node node{unit, LowerChar(unit), prev, next, KeyAutomaton::kRoot, 0};
  NodeId id;
  if (free_ != kNoNode) {
    id = free_;
    free_ = nodes_[id].next;
    nodes_[id] = node;
  } else {
    if (nodes_.size() >= UINT32_MAX) throw std::length_error("replacement text too long");
    id = static_cast<NodeId>(nodes_.size());
    nodes_.push_back(node);
  }
  nodes_[prev].next = id;
  nodes_[next].prev = id;
  return id;
}

template <typename Edits>
bool ReplacementRun<Edits>::ReadText(std::u16string_view text) {
  if (text.size() >= UINT32_MAX - 2) throw std::length_error("replacement text too long");
  // Room for the text to double: growing the array later would copy it.
  // Only the part in use is ever touched.
  nodes_.reserve(2 * text.size() + 64);
  nodes_.resize(text.size() + 2);
  length_ = text.size();
  next_entry_ = 0;
  free_ = kNoNode;
  pending_.Reset(text.size());
  if constexpr (Edits::kRecords) origins_.Read(static_cast<std::uint32_t>(text.size()), kTail + 1);
  const auto last = static_cast<NodeId>(text.size() + 1);
  nodes_[kHead] = Node{0, 0, kHead, text.empty() ? kTail : kTail + 1, KeyAutomaton::kRoot, 0};
  nodes_[kTail] = Node{0, 0, text.empty() ? kHead : last, kTail, KeyAutomaton::kRoot, 0};
  State state = KeyAutomaton::kRoot;
  for (NodeId node = kTail + 1; node <= last; ++node) {
    const char16_t unit = text[node - 2];
    const char16_t folded = LowerChar(unit);
    state = automaton_.Next(state, folded);
    nodes_[node] =
        Node{unit,  folded, node == kTail + 1 ? kHead : node - 1, node == last ? kTail : node + 1,
             state, 0};
    ForEachEntryEndingAt(state, 0,
                         [&](std::uint32_t entry) { pending_.AddFromFirstScan(entry, node); });
  }
  pending_.SortFirstScan();
  return !pending_.Empty();
}

// Calls on_entry(entry) for each key longer than `longer_than` that ends in
// `state`, with the next entry of that key that has not had its pass yet.
template <typename Edits>
template <typename OnEntry>
void ReplacementRun<Edits>::ForEachEntryEndingAt(State state, std::uint32_t longer_than,
                                                 OnEntry on_entry) const {
  automaton_.ForEachKeyEndingIn(state, longer_than, [&](std::uint32_t key) {
    const std::uint32_t entry = tables_.NextEntryFrom(key, next_entry_);
    if (entry != ReplacementTables::kNoEntry) on_entry(entry);
  });
}

// Queues the keys longer than `longer_than` that end at `node`.
template <typename Edits>
void ReplacementRun<Edits>::NoteKeysEndingAt(NodeId node, State state, std::uint32_t longer_than) {
  ForEachEntryEndingAt(state, longer_than, [&](std::uint32_t entry) { pending_.Add(entry, node); });
}

template <typename Edits>
void ReplacementRun<Edits>::ApplyEntries() {
  while (!pending_.Empty()) {
    const std::uint32_t entry = pending_.TakeFirstEntry(waiting_);
    // What this pass creates is for later entries, its own key's included.
    next_entry_ = entry + 1;
    ApplyEntry(entry);
  }
}

template <typename Edits>
void ReplacementRun<Edits>::ApplyEntry(std::uint32_t entry) {
  const std::uint32_t key = tables_.entry_key[entry];
  const std::uint32_t key_length = automaton_.KeyLength(key);
  candidate_ += 2;
  visited_ = candidate_ + 1;
  MarkCurrentOccurrences(key);
  chosen_.clear();
  for (const NodeId end : occurrences_) {
    if (nodes_[end].mark == candidate_) ChooseInRun(RunStart(end, key_length), key_length);
  }
  for (const NodeId end : chosen_) Replace(end, key_length, entries_.Value(entry), entry);
}

// Keeps the waiting occurrences that the text still holds, each once.
template <typename Edits>
void ReplacementRun<Edits>::MarkCurrentOccurrences(std::uint32_t key) {
  occurrences_.clear();
  for (const NodeId end : waiting_) {
    Node& node = nodes_[end];
    if (node.state == kReplaced || node.mark == candidate_ || !automaton_.EndsIn(key, node.state)) {
      continue;
    }
    node.mark = candidate_;
    occurrences_.push_back(end);
  }
}

// The end of the first occurrence in the run of overlapping ones that holds
// the occurrence ending at `end`. Two occurrences overlap when their ends
// are less than a key length apart.
template <typename Edits>
typename ReplacementRun<Edits>::NodeId ReplacementRun<Edits>::RunStart(
    NodeId end, std::uint32_t key_length) const {
  NodeId first = end;
  NodeId node = end;
  for (std::uint32_t steps = 0; steps + 1 < key_length;) {
    node = nodes_[node].prev;
    if (node == kHead) break;
    ++steps;
    if (nodes_[node].mark == candidate_) {
      first = node;
      steps = 0;
    }
  }
  return first;
}

// Walks a run from its first occurrence and chooses, left to right, each
// occurrence that begins after the end of the one chosen before.
template <typename Edits>
void ReplacementRun<Edits>::ChooseInRun(NodeId first, std::uint32_t key_length) {
  nodes_[first].mark = visited_;
  chosen_.push_back(first);
  std::uint32_t since_chosen = 0;
  std::uint32_t since_occurrence = 0;
  for (NodeId node = nodes_[first].next; node != kTail; node = nodes_[node].next) {
    ++since_chosen;
    if (++since_occurrence >= key_length) break;
    if (nodes_[node].mark != candidate_) continue;
    nodes_[node].mark = visited_;
    since_occurrence = 0;
    if (since_chosen >= key_length) {
      chosen_.push_back(node);
      since_chosen = 0;
    }
  }
}

template <typename Edits>
void ReplacementRun<Edits>::Replace(NodeId end, std::uint32_t key_length, std::u16string_view value,
                                    std::uint32_t entry) {
  if constexpr (Edits::kRecords) origins_.Begin(entry);
  NodeId start = end;
  for (std::uint32_t i = 1; i < key_length; ++i) start = nodes_[start].prev;
  const NodeId before = nodes_[start].prev;
  const NodeId after = nodes_[end].next;
  for (NodeId node = start, next = 0; node != after; node = next) {
    next = nodes_[node].next;
    if constexpr (Edits::kRecords) origins_.Consume(node);
    nodes_[node].state = kReplaced;
    nodes_[node].next = free_;
    free_ = node;
  }
  nodes_[before].next = after;
  nodes_[after].prev = before;
  length_ = length_ - key_length + value.size();
  for (const char16_t unit : value) {
    const NodeId added = AddNode(unit, nodes_[after].prev, after);
    if constexpr (Edits::kRecords) origins_.Insert(added);
  }
  Rescan(before, after);
}

// Brings the states after `before` up to date and queues the occurrences
// that reach into what changed: the units between `before` and `after`, or
// the join between them.
template <typename Edits>
void ReplacementRun<Edits>::Rescan(NodeId before, NodeId after) {
  State state = nodes_[before].state;
  for (NodeId node = nodes_[before].next; node != after; node = nodes_[node].next) {
    state = automaton_.Next(state, nodes_[node].folded);
    nodes_[node].state = state;
    NoteKeysEndingAt(node, state, 0);
  }
  // Past the change, a key at `distance` units reaches into it when it is
  // longer than that. Once the state is what it was and too short to reach
  // back, every later state is what it was too.
  std::uint32_t distance = 0;
  for (NodeId node = after; node != kTail; node = nodes_[node].next) {
    ++distance;
    state = automaton_.Next(state, nodes_[node].folded);
    const State old_state = nodes_[node].state;
    nodes_[node].state = state;
    NoteKeysEndingAt(node, state, distance);
    if (state == old_state && automaton_.Depth(state) <= distance) break;
  }
}

template <typename Edits>
void ReplacementRun<Edits>::AppendText(std::u16string& out) const {
  out.reserve(out.size() + length_);
  for (NodeId node = nodes_[kHead].next; node != kTail; node = nodes_[node].next) {
    out.push_back(nodes_[node].unit);
  }
}

template <typename Edits>
void ReplacementRun<Edits>::Report(std::size_t in_offset, std::size_t out_offset,
                                   const Edits& edits) {
  std::vector<NodeId> final_nodes;
  final_nodes.reserve(length_);
  for (NodeId node = nodes_[kHead].next; node != kTail; node = nodes_[node].next) {
    final_nodes.push_back(node);
  }
  origins_.Report(final_nodes, in_offset, out_offset, edits.causes, edits.recorder);
}

}  // namespace

template <typename Edits>
std::u16string RunReplacements(const ReplacementTables& tables, const PackedPairs& entries,
                               std::u16string text, Edits edits) {
  if (text.empty() || entries.Empty()) return text;
  const KeyAutomaton& automaton = tables.automaton;
  const std::u16string_view units(text);
  std::optional<ReplacementRun<Edits>> run;  // made where a key first occurs
  std::u16string out;
  std::size_t copied = 0;   // the text before it is in `out`
  std::size_t stretch = 0;  // where the current stretch of key units began
  KeyAutomaton::State state = KeyAutomaton::kRoot;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t folded = LowerChar(units[i]);
    if (!automaton.IsKeyUnit(folded)) {
      stretch = i + 1;
      state = KeyAutomaton::kRoot;
      continue;
    }
    state = automaton.Next(state, folded);
    if (!automaton.AnyKeyEndsIn(state)) continue;
    std::size_t end = i + 1;
    while (end < units.size() && automaton.IsKeyUnit(LowerChar(units[end]))) ++end;
    if (!run) {
      run.emplace(tables, entries);
      out.reserve(units.size());
    }
    out.append(units.substr(copied, stretch - copied));
    run->ReadText(units.substr(stretch, end - stretch));
    run->ApplyEntries();
    const std::size_t out_offset = out.size();
    run->AppendText(out);
    if constexpr (Edits::kRecords) run->Report(stretch, out_offset, edits);
    copied = end;
    i = end;  // a unit no key holds, or the end
    stretch = end + 1;
    state = KeyAutomaton::kRoot;
  }
  if (!run) return text;
  out.append(units.substr(copied));
  return out;
}

template std::u16string RunReplacements(const ReplacementTables&, const PackedPairs&,
                                        std::u16string, NoEdits);
template std::u16string RunReplacements(const ReplacementTables&, const PackedPairs&,
                                        std::u16string, RunEdits);

}  // namespace tarnwick_helper
