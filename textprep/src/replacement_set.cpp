/*
 * Packs the pairs and compiles them once, so that each text only has to be run through the result.
 * Pairs with an empty key are left out beforehand; the others keep their order, which decides what
 * later pairs see.
 */
#include "replacement_set.h"

#include <utility>

#include "replacement_run.h"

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

std::vector<const TextPair*> InListOrder(const std::vector<TextPair>& pairs) {
  std::vector<const TextPair*> order;
  order.reserve(pairs.size());
  for (const TextPair& pair : pairs) order.push_back(&pair);
  return order;
}

}  // namespace

// tables_ is compiled from entries_, which is declared first and so is complete by then.
ReplacementSet::ReplacementSet(const std::vector<const TextPair*>& pairs)
    : entries_(PairsWithKeys(pairs)), tables_(entries_) {}

ReplacementSet::ReplacementSet(const std::vector<TextPair>& pairs)
    : ReplacementSet(InListOrder(pairs)) {}

std::u16string ReplacementSet::Apply(std::u16string text) const {
  // Nothing can match here, so the text returns as it came, without a run.
  if (text.empty() || entries_.Empty()) return text;
  return RunReplacements(tables_, entries_, std::move(text));
}

}  // namespace tarnwick_helper
