/*
 * Sorts the entries by folded key, numbers the distinct keys in that order and records which
 * entries share each one. SortKeys gathers this, and the private constructor hands it on to the
 * automaton and the index arrays. NextEntryFrom then searches within one key's entries, relying on
 * the order the sort left.
 */
#include "replacement_tables.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <utility>

#include "text_primitives.h"

namespace tarnwick_helper {

// The distinct folded keys in ascending order, and the entries sorted by
// their key and then by their place in the list.
struct ReplacementTables::SortedKeys {
  std::vector<std::u16string> keys;
  std::vector<std::uint32_t> entries_by_key;
  std::vector<std::uint32_t> entry_key;
  std::vector<std::uint32_t> key_entry_begin;
};

ReplacementTables::SortedKeys ReplacementTables::SortKeys(const std::vector<TextPair>& entries) {
  std::vector<std::u16string> folded;
  folded.reserve(entries.size());
  for (const TextPair& entry : entries) folded.push_back(LowerText(entry.key));

  SortedKeys sorted;
  sorted.entries_by_key.resize(entries.size());
  std::iota(sorted.entries_by_key.begin(), sorted.entries_by_key.end(), 0u);
  std::sort(sorted.entries_by_key.begin(), sorted.entries_by_key.end(),
            [&folded](std::uint32_t a, std::uint32_t b) {
              const int order = folded[a].compare(folded[b]);
              // Equal keys fall back to the entry number, so each key's entries ascend, as the
              // binary search in NextEntryFrom needs.
              return order < 0 || (order == 0 && a < b);
            });

  sorted.entry_key.resize(entries.size());
  // Keys "b", "A", "a" sort as entries 1, 2, 0: "a" becomes key 0 and "b" key 1, key_entry_begin
  // is 0, 2, 3 and entry_key is 1, 0, 0.
  for (std::size_t i = 0; i < sorted.entries_by_key.size(); ++i) {
    const std::uint32_t entry = sorted.entries_by_key[i];
    if (sorted.keys.empty() || sorted.keys.back() != folded[entry]) {
      sorted.key_entry_begin.push_back(static_cast<std::uint32_t>(i));
      // The folded key may be moved out, as later entries compare with keys.back() and never with
      // this slot.
      sorted.keys.push_back(std::move(folded[entry]));
    }
    sorted.entry_key[entry] = static_cast<std::uint32_t>(sorted.keys.size() - 1);
  }
  // This closing bound lets the last key find its end at key + 1.
  sorted.key_entry_begin.push_back(static_cast<std::uint32_t>(entries.size()));
  return sorted;
}

ReplacementTables::ReplacementTables(const std::vector<TextPair>& entries)
    : ReplacementTables(SortKeys(entries)) {}

ReplacementTables::ReplacementTables(SortedKeys sorted)
    : automaton(sorted.keys),
      entry_key(std::move(sorted.entry_key)),
      key_entry_begin(std::move(sorted.key_entry_begin)),
      key_entries(std::move(sorted.entries_by_key)) {}

std::uint32_t ReplacementTables::NextEntryFrom(std::uint32_t key, std::uint32_t from) const {
  const auto begin = key_entries.begin() + key_entry_begin[key];
  const auto end = key_entries.begin() + key_entry_begin[key + 1];
  const auto it = std::lower_bound(begin, end, from);
  return it == end ? kNoEntry : *it;
}

}  // namespace tarnwick_helper
