#include <algorithm>
#include <utility>
#include <vector>

#include "replacement.h"
#include "stages.h"

namespace tarnwick_helper {

std::u16string TransliterateLatin(std::u16string_view text, const std::vector<TextPair>& latin) {
  std::u16string result(text);
  if (result.empty() || latin.empty()) return result;

  // Longest keys first so that 'sh' wins over 's' and 'h'; equal lengths keep
  // the list order. Only pointers are sorted: the list itself stays as it is.
  std::vector<const TextPair*> order;
  order.reserve(latin.size());
  for (const TextPair& pair : latin) order.push_back(&pair);
  std::stable_sort(order.begin(), order.end(), [](const TextPair* a, const TextPair* b) {
    return a->key.size() > b->key.size();
  });

  return ReplaceAllInTurn(std::move(result), order);
}

}  // namespace tarnwick_helper
