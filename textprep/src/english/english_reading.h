// An English word as a Russian listener says it: its pronunciation, letter
// by letter (english_pronunciation.h), written in Russian letters, with "+"
// before the stressed vowel for the engine.
//
//   AppendEnglishReading
#ifndef TARNWICK_HELPER_ENGLISH_ENGLISH_READING_H_
#define TARNWICK_HELPER_ENGLISH_ENGLISH_READING_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "english/english_pronunciation.h"

namespace tarnwick_helper {

// How a word is read besides its sounds.
struct EnglishWordKind {
  // A name (capitalised inside a sentence): its "th" is т (Smith, Keith)
  // where other words have с (think).
  bool name = false;
  // Where the second word of a compound starts (blockchain: 5); 0 for one
  // word. A compound is stressed in its first word.
  std::size_t second_word = 0;
};

// Appends the reading of `word` (lower-case Latin letters and apostrophes)
// with `sounds`, one per unit of it, to `out`.
void AppendEnglishReading(std::u16string_view word, const std::vector<LetterSound>& sounds,
                          EnglishWordKind kind, std::u16string& out);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_ENGLISH_ENGLISH_READING_H_
