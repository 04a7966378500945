#include <string>
#include <utility>

#include "stages.h"

namespace tarnwick_helper {

std::u16string ApplyDictionary(std::u16string_view text, const ReplacementSet& dictionary,
                               std::u16string out) {
  out.assign(text);
  if (text.empty()) return out;
  // Guard spaces let keys that begin or end with a space match at the ends.
  out.insert(out.begin(), u' ');
  out.push_back(u' ');
  out = dictionary.Apply(std::move(out));

  // At most one plain space goes from each end: what is left of the guards.
  if (!out.empty() && out.front() == u' ') out.erase(0, 1);
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

}  // namespace tarnwick_helper
