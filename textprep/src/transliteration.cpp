/*
 * Copies the text into the passed buffer and applies the given replacement set to it.
 */
#include <string>

#include "stages.h"

namespace tarnwick_helper {

std::u16string TransliterateLatin(std::u16string_view text, const ReplacementSet& latin,
                                  std::u16string out) {
  out.assign(text);
  return latin.Apply(std::move(out));
}

}  // namespace tarnwick_helper
