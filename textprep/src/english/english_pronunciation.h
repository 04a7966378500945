// English words as the CMU pronouncing dictionary says them, and as its
// letter-to-sound rules guess the words it lacks, each spelled out letter by
// letter: what every letter of the word sounds as.
//
//   EnglishPhone, IsVowel, LetterSound
//   FindEnglishPronunciation, PredictEnglishPronunciation
#ifndef TARNWICK_HELPER_ENGLISH_ENGLISH_PRONUNCIATION_H_
#define TARNWICK_HELPER_ENGLISH_ENGLISH_PRONUNCIATION_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnwick_helper {

// The dictionary's phones (ARPAbet; kAx is the unstressed schwa).
enum class EnglishPhone : std::uint8_t {
  kAa, kAe, kAh, kAo, kAw, kAx, kAy, kB, kCh, kD, kDh, kEh, kEr, kEy,
  kF, kG, kHh, kIh, kIy, kJh, kK, kL, kM, kN, kNg, kOw, kOy, kP,
  kR, kS, kSh, kT, kTh, kUh, kUw, kV, kW, kY, kZ, kZh,
};

bool IsVowel(EnglishPhone phone);

// What one letter of a word spells: 0, 1 or 2 phones (phones past `count`
// are kAa); `stressed` marks a vowel phone of a stressed syllable.
struct LetterSound {
  EnglishPhone phones[2];
  std::uint8_t count;
  bool stressed;
};

inline bool operator==(const LetterSound& a, const LetterSound& b) {
  return a.count == b.count && a.stressed == b.stressed && a.phones[0] == b.phones[0] &&
         a.phones[1] == b.phones[1];
}
inline bool operator!=(const LetterSound& a, const LetterSound& b) { return !(a == b); }

// The dictionary's pronunciation of a lower-case word (a-z, and apostrophes
// inside: ' or U+2019), one LetterSound per unit of `word`, an apostrophe
// spelling nothing; false, and `sounds` empty, when the dictionary lacks it.
// A word with apostrophes it lacks is looked up without them, as the
// dictionary writes most contractions (o'brien as obrien).
bool FindEnglishPronunciation(std::u16string_view word, std::vector<LetterSound>& sounds);

// The letter-to-sound rules' pronunciation of a lower-case a-z word, one
// LetterSound per unit; a unit outside a-z spells nothing.
void PredictEnglishPronunciation(std::u16string_view word, std::vector<LetterSound>& sounds);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_ENGLISH_ENGLISH_PRONUNCIATION_H_
