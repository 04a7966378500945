#include "replacement/replacement_run.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "replacement/occurrence_choice.h"
#include "replacement/occurrence_scan.h"
#include "replacement/replacement_origins.h"
#include "replacement/unit_list.h"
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
//
// The parts, for one stretch after another: the scan lays the stretch out
// in the unit list and queues its occurrences (occurrence_scan.h); each
// entry with occurrences waiting has its pass, which chooses what it
// replaces (occurrence_choice.h), replaces it in the list (unit_list.h) and
// rescans around each change; the list is then written out, and an
// explained run reports where each unit came from (replacement_origins.h).
template <typename Edits>
class ReplacementRun {
 public:
  ReplacementRun(const ReplacementTables& tables, const PackedPairs& entries)
      : tables_(tables), entries_(entries), scan_(tables), choice_(tables.automaton) {
    waiting_.reserve(64);
  }

  // Reads a text in place of the one before; false when no key occurs in it.
  bool ReadText(std::u16string_view text) {
    if constexpr (Edits::kRecords) {
      origins_.Read(static_cast<std::uint32_t>(text.size()), UnitList::kFirst);
    }
    return scan_.Read(text, units_);
  }

  void ApplyEntries() {
    while (!scan_.Done()) ApplyEntry(scan_.TakeNextEntry(waiting_));
  }

  void AppendText(std::u16string& out) const { units_.AppendTo(out); }

  // An explained run: reports the changes of the text it read, which began
  // at in_offset of the run's input and went to out_offset of its output.
  void Report(std::size_t in_offset, std::size_t out_offset, const Edits& edits) {
    origins_.Report(units_.InOrder(), in_offset, out_offset, edits.causes, edits.recorder);
  }

 private:
  using NodeId = UnitList::NodeId;

  void ApplyEntry(std::uint32_t entry) {
    const std::uint32_t key = tables_.entry_key[entry];
    const std::uint32_t key_length = tables_.automaton.KeyLength(key);
    for (const NodeId end : choice_.Choose(units_, waiting_, key, key_length)) {
      Replace(end, key_length, entries_.Value(entry), entry);
    }
  }

  void Replace(NodeId end, std::uint32_t key_length, std::u16string_view value,
               std::uint32_t entry);

  const ReplacementTables& tables_;
  const PackedPairs& entries_;
  UnitList units_;
  OccurrenceScan scan_;
  OccurrenceChoice choice_;
  std::vector<NodeId> waiting_;  // of the entry having its pass, kept to reuse its storage
  // Kept by an explained run only.
  struct NoOrigins {};
  std::conditional_t<Edits::kRecords, RunOrigins, NoOrigins> origins_;
};

template <typename Edits>
void ReplacementRun<Edits>::Replace(NodeId end, std::uint32_t key_length, std::u16string_view value,
                                    std::uint32_t entry) {
  if constexpr (Edits::kRecords) origins_.Begin(entry);
  const UnitList::Around around = units_.Replace(
      end, key_length, value,
      [&](NodeId node) {
        if constexpr (Edits::kRecords) origins_.Consume(node);
      },
      [&](NodeId node) {
        if constexpr (Edits::kRecords) origins_.Insert(node);
      });
  scan_.Rescan(units_, around.before, around.after);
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
