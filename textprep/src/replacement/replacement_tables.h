// The compiled form of an ordered list of replacement pairs: an automaton
// over the distinct folded keys and, for each key, the entries that use it.
#ifndef TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_TABLES_H_
#define TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_TABLES_H_

#include <cstdint>
#include <vector>

#include "replacement/key_automaton.h"
#include "replacement/packed_pairs.h"

namespace tarnwick_helper {

struct ReplacementTables {
  static constexpr std::uint32_t kNoEntry = UINT32_MAX;

  // `entries`: the pairs in the order they apply, every key non-empty. Keys
  // are folded with the locale of the moment.
  explicit ReplacementTables(const PackedPairs& entries);

  // The first entry at or after `from` whose key is `key`, or kNoEntry.
  std::uint32_t NextEntryFrom(std::uint32_t key, std::uint32_t from) const;

  KeyAutomaton automaton;
  std::vector<std::uint32_t> entry_key;  // per entry, its key in the automaton
  // Key k's entries, ascending: key_entries[key_entry_begin[k] .. key_entry_begin[k + 1]).
  std::vector<std::uint32_t> key_entry_begin;
  std::vector<std::uint32_t> key_entries;

 private:
  struct SortedKeys;
  static SortedKeys SortKeys(const PackedPairs& entries);
  explicit ReplacementTables(SortedKeys sorted);
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_REPLACEMENT_REPLACEMENT_TABLES_H_
