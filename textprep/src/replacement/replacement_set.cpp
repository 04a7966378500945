/*
 * Compiles a list of pairs into the packed entries and tables that Apply runs on. Pairs with an
 * empty key are dropped, and a parallel index leads each remaining entry back to its place in the
 * caller's list.
 */
#include "replacement/replacement_set.h"

#include <cstddef>
#include <utility>

namespace tarnwick_helper {

namespace {

PackedPairs PairsWithKeys(const std::vector<const TextPair*>& pairs) {
  std::size_t key_units = 0;
  std::size_t value_units = 0;
  for (const TextPair* pair : pairs) {
    key_units += pair->key.size();
    value_units += pair->value.size();
  }
  PackedPairs entries;
  entries.Reserve(pairs.size(), key_units, value_units);
  for (const TextPair* pair : pairs) {
    if (!pair->key.empty()) entries.Add(pair->key, pair->value);
  }
  return entries;
}

std::vector<std::uint32_t> ListIndex(const std::vector<const TextPair*>& pairs,
                                     const TextPair* list) {
  std::vector<std::uint32_t> index;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Skipping exactly what PairsWithKeys skips keeps the two aligned: without a list, keys "a",
    // "", "b" give index 0, 2 for entries 0, 1.
    if (pairs[i]->key.empty()) continue;
    // The subtraction is only defined when every pair lies in the array at `list`.
    index.push_back(static_cast<std::uint32_t>(list != nullptr ? pairs[i] - list : i));
  }
  return index;
}

std::vector<const TextPair*> InListOrder(const std::vector<TextPair>& pairs) {
  std::vector<const TextPair*> order;
  order.reserve(pairs.size());
  for (const TextPair& pair : pairs) order.push_back(&pair);
  return order;
}

}  // namespace

ReplacementSet::ReplacementSet(const std::vector<const TextPair*>& pairs, const TextPair* list)
    : entries_(PairsWithKeys(pairs)), list_index_(ListIndex(pairs, list)), tables_(entries_) {}

ReplacementSet::ReplacementSet(const std::vector<TextPair>& pairs)
    : ReplacementSet(InListOrder(pairs)) {}

}  // namespace tarnwick_helper
