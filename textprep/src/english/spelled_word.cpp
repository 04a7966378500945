#include "english/spelled_word.h"

#include <string_view>

namespace tarnwick_helper {

namespace {

std::vector<SpelledPhone> PhonesOf(std::u16string_view word,
                                   const std::vector<LetterSound>& sounds) {
  std::vector<SpelledPhone> phones;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const LetterSound& sound = sounds[i];
    for (std::size_t k = 0; k < sound.count; ++k) {
      std::size_t first = i;
      if (k == 0 && IsVowel(sound.phones[0])) {
        while (first > 0 && sounds[first - 1].count == 0 && IsVowelLetter(word[first - 1])) {
          --first;
        }
      }
      phones.push_back({sound.phones[k], sound.stressed, first, i, sounds.size()});
    }
  }
  // Each spelling ends where the next phone's begins.
  for (std::size_t k = phones.size(); k-- > 1;) {
    SpelledPhone& phone = phones[k - 1];
    const SpelledPhone& next = phones[k];
    if (next.letter != phone.letter) {
      phone.end = next.first;
    } else {
      phone.end = IsVowel(phone.phone) && !IsVowelLetter(word[phone.letter]) ? phone.letter
                                                                             : next.end;
    }
  }
  return phones;
}

// Endings whose stressed final syllable is not the primary stress:
// president, complicate, realize, attitude, furniture, database,
// photograph, holiday.
bool EndsUnstressed(std::u16string_view word) {
  for (const std::u16string_view ending :
       {u"ate", u"ize", u"ise", u"ent", u"ite", u"ude", u"ure", u"ase", u"aph", u"day"}) {
    if (word.size() > ending.size() + 2 && word.substr(word.size() - ending.size()) == ending) {
      return true;
    }
  }
  return false;
}

}  // namespace

SpelledWord::SpelledWord(std::u16string_view word, const std::vector<LetterSound>& sounds)
    : word_(word), sounds_(sounds), phones_(PhonesOf(word, sounds)) {}

char16_t SpelledWord::VowelLetter(std::size_t k) const {
  for (const char16_t c : Spelling(k)) {
    if (IsVowelLetter(c)) return c;
  }
  return 0;
}

bool SpelledWord::LastVowel(std::size_t k) const {
  for (std::size_t next = k + 1; next < phones_.size(); ++next) {
    if (IsVowel(phones_[next].phone)) return false;
  }
  return true;
}

// The last stressed vowel (the one before it after an ending above), unless
// the stressed vowel before it is its neighbour: a compound (sunshine,
// keyboard) stresses the first of such a run.
std::size_t SpelledWord::PrimaryStress(std::size_t end) const {
  const std::size_t none = phones_.size();
  std::size_t last = none;
  std::size_t before_last = none;
  bool vowel_after = false;
  for (std::size_t k = 0; k < phones_.size() && phones_[k].letter < end; ++k) {
    if (!IsVowel(phones_[k].phone)) continue;
    vowel_after = true;
    if (!phones_[k].stressed) continue;
    before_last = last;
    last = k;
    vowel_after = false;
  }
  if (last == none) return none;
  if (!vowel_after && before_last != none && EndsUnstressed(word_.substr(0, end))) {
    last = before_last;
  }
  std::size_t primary = last;
  for (std::size_t k = last; k-- > 0;) {
    if (!IsVowel(phones_[k].phone)) continue;
    if (!phones_[k].stressed) break;
    primary = k;
  }
  return primary;
}

}  // namespace tarnwick_helper
