// Where a text is cut for synthesis, shared by the namespace function (which
// copies out each chunk) and the C entry point (which reports only offsets).
#ifndef TARNWICK_HELPER_STAGES_SPLIT_H_
#define TARNWICK_HELPER_STAGES_SPLIT_H_

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/notation.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

// One break set with its pause; a set takes part only with a positive pause.
// Membership is a table lookup, so a long set costs no more per unit.
class BreakSet {
 public:
  BreakSet(std::u16string_view breaks, std::int32_t pause) : pause_(pause) {
    if (pause > 0) {
      for (char16_t c : breaks) members_.set(c);
    }
  }
  bool Contains(char16_t c) const { return members_.test(c); }
  std::int32_t Pause() const { return pause_; }

 private:
  std::bitset<0x10000> members_;
  std::int32_t pause_;
};

// Calls on_chunk(end, pause) for each chunk in text order, `end` being the
// offset just past the chunk; the last chunk may end without a cut character.
// With keep_words no cut falls directly before a letter or a digit, nor at a
// separator of a notation, so an address, a file name, an abbreviation or a
// number stays in one chunk.
template <typename OnChunk>
void ForEachChunk(std::u16string_view text, const BreakSet& primary, const BreakSet& secondary,
                  bool accept_decimal_marks, bool keep_words, OnChunk on_chunk) {
  if (text.empty()) return;
  const NotationScan notations(text);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (keep_words &&
        ((i + 1 < text.size() && (IsLetter(text[i + 1]) || IsAsciiDigit(text[i + 1]))) ||
         notations.IsCoreNumericSeparator(i, accept_decimal_marks))) {
      continue;
    }
    std::int32_t pause = 0;
    if (primary.Contains(text[i])) {
      pause = primary.Pause();
    } else if (secondary.Contains(text[i])) {
      pause = secondary.Pause();
    } else if (!notations.IsCoreNumericSeparator(i, accept_decimal_marks)) {
      continue;
    }
    on_chunk(i + 1, pause);
    start = i + 1;
  }
  if (start < text.size()) on_chunk(text.size(), 0);
}

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_STAGES_SPLIT_H_
