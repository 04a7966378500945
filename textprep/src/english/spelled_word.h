// An English word's phones, each with the letters that spell it, and the
// questions about its neighbours that writing it in Russian letters asks.
//
//   SpelledPhone, SpelledWord, IsVowelLetter
#ifndef TARNWICK_HELPER_ENGLISH_SPELLED_WORD_H_
#define TARNWICK_HELPER_ENGLISH_SPELLED_WORD_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "english/english_pronunciation.h"

namespace tarnwick_helper {

inline bool IsVowelLetter(char16_t c) {
  return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u' || c == u'y';
}

// A phone of the word and the letters [first, end) that spell it; `letter`
// sounds it.
struct SpelledPhone {
  EnglishPhone phone;
  bool stressed;
  std::size_t first;
  std::size_t letter;
  std::size_t end;
};

// The phones of a word with their spellings: the letter that sounds a phone
// and the silent letters after it, and for a vowel also the silent vowel
// letters before it (the er of "journey" is spelled "our"). Of two phones of
// one letter the second has the letter's spelling, and a vowel before a
// consonant has none: the e of "table" spells nothing (b ax-l e).
class SpelledWord {
 public:
  SpelledWord(std::u16string_view word, const std::vector<LetterSound>& sounds);

  std::u16string_view Letters() const { return word_; }
  const std::vector<LetterSound>& Sounds() const { return sounds_; }
  std::size_t Size() const { return phones_.size(); }
  const SpelledPhone& operator[](std::size_t k) const { return phones_[k]; }

  bool Has(std::size_t k) const { return k < phones_.size(); }
  // The phone at k; kAa, a vowel, past the end: ask Has first where it matters.
  EnglishPhone PhoneAt(std::size_t k) const { return Has(k) ? phones_[k].phone : EnglishPhone::kAa; }
  // The phone before k; kAa at the start.
  EnglishPhone Before(std::size_t k) const { return k > 0 ? phones_[k - 1].phone : EnglishPhone::kAa; }
  bool IsConsonantAt(std::size_t k) const { return Has(k) && !IsVowel(phones_[k].phone); }
  bool IsVowelAt(std::size_t k) const { return Has(k) && IsVowel(phones_[k].phone); }
  std::u16string_view Spelling(std::size_t k) const {
    return word_.substr(phones_[k].first, phones_[k].end - phones_[k].first);
  }
  // The first vowel letter of a phone's spelling, or 0.
  char16_t VowelLetter(std::size_t k) const;
  // Whether no vowel follows the phone at k.
  bool LastVowel(std::size_t k) const;
  // The phone whose vowel carries the primary stress of the phones before
  // letter `end`, or Size() when none is stressed.
  std::size_t PrimaryStress(std::size_t end) const;

 private:
  std::u16string_view word_;
  const std::vector<LetterSound>& sounds_;
  std::vector<SpelledPhone> phones_;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_ENGLISH_SPELLED_WORD_H_
