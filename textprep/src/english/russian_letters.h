// The Russian letters for one phone of an English word, as Russians write
// English words (english_reading.cpp tells the rules as a whole).
//
//   ConsonantLetters, DoublesConsonant, VowelLetters, IsRussianVowel
#ifndef TARNWICK_HELPER_ENGLISH_RUSSIAN_LETTERS_H_
#define TARNWICK_HELPER_ENGLISH_RUSSIAN_LETTERS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "english/spelled_word.h"

namespace tarnwick_helper {

inline bool IsRussianVowel(char16_t c) {
  switch (c) {
    case u'а': case u'е': case u'ё': case u'и': case u'о':
    case u'у': case u'ы': case u'э': case u'ю': case u'я':
      return true;
    default:
      return false;
  }
}

// The letters of the consonant at k, after `written`, the word's reading so
// far; empty for one that writes nothing there (the y of a softened vowel).
std::u16string_view ConsonantLetters(const SpelledWord& w, std::size_t k,
                                     std::u16string_view written, bool name);

// Whether the consonant at k, written `russian`, is written twice.
bool DoublesConsonant(const SpelledWord& w, std::size_t k, char16_t russian);

// The letters of the vowel at k, after `written`; empty for a vowel that is
// not written (table, action). A leading ь says the vowel softens: ью.
std::u16string_view VowelLetters(const SpelledWord& w, std::size_t k, std::u16string_view written);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_ENGLISH_RUSSIAN_LETTERS_H_
