#include <string>
#include <vector>

#include "replacement.h"
#include "stages.h"

namespace tarnwick_helper {

std::u16string ApplyDictionary(std::u16string text, const std::vector<TextPair>& dictionary) {
  if (text.empty() || dictionary.empty()) return text;
  std::vector<const TextPair*> entries;
  entries.reserve(dictionary.size());
  for (const TextPair& entry : dictionary) entries.push_back(&entry);

  // Guard spaces let keys that begin or end with a space match at the ends.
  std::u16string current = ReplaceAllInTurn(u' ' + text + u' ', entries);

  // At most one plain space goes from each end: what is left of the guards.
  if (!current.empty() && current.front() == u' ') current.erase(0, 1);
  if (!current.empty() && current.back() == u' ') current.pop_back();
  return current;
}

}  // namespace tarnwick_helper
