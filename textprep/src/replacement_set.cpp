#include "replacement_set.h"

#include <algorithm>

#include "replacement_run.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

std::vector<TextPair> PairsWithKeys(const std::vector<const TextPair*>& pairs) {
  std::vector<TextPair> entries;
  entries.reserve(pairs.size());
  for (const TextPair* pair : pairs) {
    if (!pair->key.empty()) entries.push_back(*pair);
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

std::vector<std::pair<char16_t, char16_t>> LocaleFolds(const std::vector<TextPair>& entries) {
  std::vector<std::pair<char16_t, char16_t>> folds;
  for (const TextPair& entry : entries) {
    for (const char16_t unit : entry.key) {
      if (FoldDependsOnLocale(unit)) folds.emplace_back(unit, LowerChar(unit));
    }
  }
  std::sort(folds.begin(), folds.end());
  folds.erase(std::unique(folds.begin(), folds.end()), folds.end());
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
  if (text.empty() || entries_.empty()) return text;
  // The process may have changed its locale since the keys were folded; the
  // call must then fold them as it would have folded them itself.
  if (!FoldsMatchCurrentLocale()) {
    return RunReplacements(ReplacementTables(entries_), entries_, std::move(text));
  }
  return RunReplacements(tables_, entries_, std::move(text));
}

}  // namespace tarnwick_helper
