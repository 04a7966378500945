#include "replacement_set.h"

#include <algorithm>
#include <utility>

#include "replacement_run.h"
#include "text_primitives.h"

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

// ASCII and Russian letters fold by fixed rules; every other unit goes
// through towlower, whose answer depends on the locale.
bool FoldDependsOnLocale(char16_t unit) { return unit >= 0x80 && !IsCyrillicLetter(unit); }

std::vector<std::pair<char16_t, char16_t>> LocaleFolds(const PackedPairs& entries) {
  std::vector<std::pair<char16_t, char16_t>> folds;
  std::vector<bool> seen(0x10000);
  for (const char16_t unit : entries.AllKeys()) {
    if (FoldDependsOnLocale(unit) && !seen[unit]) {
      seen[unit] = true;
      folds.emplace_back(unit, LowerChar(unit));
    }
  }
  return folds;
}

}  // namespace

ReplacementSet::ReplacementSet(const std::vector<const TextPair*>& pairs)
    : entries_(PairsWithKeys(pairs)), locale_folds_(LocaleFolds(entries_)), tables_(entries_) {}

ReplacementSet::ReplacementSet(const std::vector<TextPair>& pairs)
    : ReplacementSet(InListOrder(pairs)) {}

bool ReplacementSet::FoldsMatchCurrentLocale() const {
  return std::all_of(locale_folds_.begin(), locale_folds_.end(),
                     [](const auto& fold) { return LowerChar(fold.first) == fold.second; });
}

std::u16string ReplacementSet::Apply(std::u16string text) const {
  if (text.empty() || entries_.Empty()) return text;
  // The process may have changed its locale since the keys were folded; the
  // call must then fold them as it would have folded them itself.
  if (!FoldsMatchCurrentLocale()) {
    return RunReplacements(ReplacementTables(entries_), entries_, std::move(text));
  }
  return RunReplacements(tables_, entries_, std::move(text));
}

}  // namespace tarnwick_helper
