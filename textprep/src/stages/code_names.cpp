// Names in code. A whole word of Latin letters (and digits) whose case
// changes inside it, a small letter before a capital (getUserName) or a run
// of capitals before a capital and a small letter (XMLHttpRequest), is cut
// into its parts with spaces, so that each part is read as a word of its
// own by the later steps (words, acronyms, English words). A word the word
// list or the English dictionary reads whole (YouTube, McDonald) is left
// whole.
//
// Cost: one pass; a word with a change of case inside costs one fold and up
// to two look-ups.
#include <string>

#include "english/english_pronunciation.h"
#include "stages/stages.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

bool IsCapital(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsSmall(char16_t c) { return c >= u'a' && c <= u'z'; }

// Whether a part of `word` starts at `i`.
bool PartStartsAt(std::u16string_view word, std::size_t i) {
  if (i == 0 || !IsCapital(word[i])) return false;
  if (IsSmall(word[i - 1])) return true;
  return IsCapital(word[i - 1]) && i + 1 < word.size() && IsSmall(word[i + 1]);
}

bool HasParts(std::u16string_view word) {
  for (const char16_t c : word) {
    if (!IsLatinLetter(c) && !IsAsciiDigit(c)) return false;
  }
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (PartStartsAt(word, i)) return true;
  }
  return false;
}

// Whether a later step reads the word whole.
bool ReadWhole(std::u16string_view word, const WorkingProfile& w, std::u16string& folded,
               std::vector<LetterSound>& sounds) {
  folded.clear();
  for (const char16_t c : word) folded.push_back(LowerChar(c));
  if (word.size() <= w.longest_word && w.words.count(folded) != 0) return true;
  return w.read_english && FindEnglishPronunciation(folded, sounds);
}

}  // namespace

template <typename Edits>
std::u16string SplitCodeNames(std::u16string_view text, const WorkingProfile& w,
                              std::u16string out, Edits edits) {
  out.clear();
  out.reserve(text.size() + text.size() / 8);
  std::u16string folded;
  std::vector<LetterSound> sounds;
  ForEachWord(text, out, [&](std::size_t begin, std::size_t end) {
    const std::u16string_view word = text.substr(begin, end - begin);
    if (!HasParts(word) || ReadWhole(word, w, folded, sounds)) {
      out.append(word);
      return;
    }
    const std::size_t written = out.size();
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (PartStartsAt(word, i)) out.push_back(u' ');
      out.push_back(word[i]);
    }
    edits.Replace(begin, end, written, out.size(), Cause::Of(Rule::kCodeName));
  });
  return out;
}

template std::u16string SplitCodeNames(std::u16string_view, const WorkingProfile&, std::u16string,
                                       NoEdits);
template std::u16string SplitCodeNames(std::u16string_view, const WorkingProfile&, std::u16string,
                                       EditRecorder);

}  // namespace tarnwick_helper
