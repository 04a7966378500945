#include <bitset>

#include "numeric_separators.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

namespace {

// One break set with its pause; a set takes part only with a positive pause.
// Membership is a table lookup, so a long set costs no more per unit.
class BreakSet {
 public:
  BreakSet(const std::u16string& breaks, std::int32_t pause) : pause_(pause) {
    if (pause > 0) {
      for (char16_t c : breaks) members_.set(c);
    }
  }
  bool Contains(char16_t c) const { return members_.test(c); }
  std::int32_t pause() const { return pause_; }

 private:
  std::bitset<0x10000> members_;
  std::int32_t pause_;
};

}  // namespace

std::vector<TextChunk> SplitForSynthesis(const std::u16string& text,
                                         const std::u16string& primaryBreaks,
                                         std::int32_t primaryPause,
                                         const std::u16string& secondaryBreaks,
                                         std::int32_t secondaryPause,
                                         bool acceptDecimalMarks) {
  std::vector<TextChunk> chunks;
  if (text.empty()) return chunks;
  const BreakSet primary(primaryBreaks, primaryPause);
  const BreakSet secondary(secondaryBreaks, secondaryPause);
  const NotationScan notations(text);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::int32_t pause = 0;
    if (primary.Contains(text[i])) {
      pause = primary.pause();
    } else if (secondary.Contains(text[i])) {
      pause = secondary.pause();
    } else if (!notations.IsCoreNumericSeparator(i, acceptDecimalMarks)) {
      continue;
    }
    chunks.push_back(TextChunk{text.substr(start, i + 1 - start), pause});
    start = i + 1;
  }
  if (start < text.size()) chunks.push_back(TextChunk{text.substr(start), 0});
  return chunks;
}

}  // namespace tarnwick_helper
