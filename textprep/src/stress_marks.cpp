#include "sanitize.h"
#include "stages.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

// Russian letters and the accent itself make up a stressed word.
bool InStressWord(char16_t c) { return IsCyrillicLetter(c) || c == kCombiningAcute; }

}  // namespace

std::u16string ConvertStressMarks(std::u16string_view text, std::u16string out) {
  out.clear();
  out.reserve(text.size());
  // Whether the current word already has its "+"; any character outside a
  // word ends the word.
  bool stressed = false;
  for (const char16_t c : text) {
    if (!InStressWord(c)) {
      stressed = false;
      out.push_back(c);
    } else if (c != kCombiningAcute) {
      out.push_back(c);
    } else if (!stressed) {
      out.push_back(kStressMark);
      stressed = true;
    } else {
      // A further accent splits the word rather than vanishing.
      out.push_back(u' ');
    }
  }
  return CollapseSpaces(std::move(out));
}

}  // namespace tarnwick_helper
