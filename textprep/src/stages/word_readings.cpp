/*
 * Replaces whole words that have an entry in the profile's word list. ForEachWord supplies the
 * bounds of each word, and the callback appends either the word as written or its reading.
 */
#include <string>

#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

template <typename Edits>
std::u16string ApplyWordReadings(std::u16string_view text, const WorkingProfile& w,
                                 std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size());
  // One buffer holds each word's fold, so a look-up allocates nothing once
  // the longest word has been folded.
  std::u16string folded;
  folded.reserve(w.longest_word);
  ForEachWord(text, out, [&](std::size_t begin, std::size_t end) {
    const std::u16string_view word = text.substr(begin, end - begin);
    const WordReadings::const_iterator found = [&] {
      // No key is longer than longest_word, so a longer word skips the fold and the look-up, and
      // the buffer stays within its reserved room.
      if (word.size() > w.longest_word) return w.words.end();
      folded.clear();
      for (const char16_t c : word) folded.push_back(LowerChar(c));
      return w.words.find(folded);
    }();
    if (found == w.words.end()) {
      out.append(word);
    } else {
      const std::size_t written = out.size();
      out.append(found->second);
      if constexpr (Edits::kRecords) {
        // The fold of this very word is still in the buffer, as a found entry implies it was just
        // looked up.
        edits.Replace(begin, end, written, out.size(), edits.Word(folded));
      }
    }
  });
  return out;
}

template std::u16string ApplyWordReadings(std::u16string_view, const WorkingProfile&,
                                          std::u16string, NoEdits);
template std::u16string ApplyWordReadings(std::u16string_view, const WorkingProfile&,
                                          std::u16string, EditRecorder);

}  // namespace tarnwick_helper
