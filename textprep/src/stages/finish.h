// Finishing of text that comes back from the stress lexicon.
#ifndef TARNWICK_HELPER_STAGES_FINISH_H_
#define TARNWICK_HELPER_STAGES_FINISH_H_

#include <string>
#include <string_view>

namespace tarnwick_helper {

// Keeps a '+' (or writes a U+0301 as '+') only where a vowel follows it inside
// the same Russian word; every other stress mark goes.
std::u16string CleanStressMarks(std::u16string_view text);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_STAGES_FINISH_H_
