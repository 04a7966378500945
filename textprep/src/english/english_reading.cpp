// How it works. The word's sounds become its phones, each with the letters
// that spell it (spelled_word.h). Each phone is then written in Russian
// letters as Russians write English words (russian_letters.h):
//   - consonants by their nearest letter (consonant_letters.cpp); "th" as с
//     (т at the end and in a name), "dh" as з, "w" as у (в after a
//     consonant or before the vowel of "wood"), "y" as the softening of the
//     vowel after it (ю, я, е); "ng" as нг, but н before k or g (think); a
//     final s that sounds z as с (news, Windows); a doubled letter as a
//     doubled one before a heard vowel and, for a few, at the end (happy,
//     class);
//   - full vowels by fixed letters (ae э, ah а, ao о, aw ау, ay ай, ey ей,
//     oy ой, uh у, ow оу, but о before two consonants: post, program), some
//     by their spelling or their neighbours (vowel_letters.cpp: aa as о where
//     o or aw spells it or after w; uw as ью in new and student; the British
//     a of last and dance);
//   - the reduced vowels (ax, and unstressed ah, ih) by the vowel letter that
//     spells them: a а, o о, e е, i and y и, u а (у before a final l, m, n or
//     s), ou у, ai и; none where no vowel letter spells it (table, rhythm) or
//     in -tion and -sion (action, version); er as the vowel of its spelling
//     and р.
// "+" goes before the vowel of the primary stress (SpelledWord::PrimaryStress)
// when the reading has two vowels or more.
//
// What it costs: two passes over the word's sounds, linear in its length,
// and one buffer of phones.
#include "english/english_reading.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "english/russian_letters.h"
#include "english/spelled_word.h"

namespace tarnwick_helper {

namespace {

constexpr std::size_t kNoVowel = static_cast<std::size_t>(-1);

// A vowel after "y": я, ю, е for а, у, э and е, with ь before it after a
// consonant (value: вэлью); other vowels keep their letter after й or ь.
void AppendSoftened(std::u16string_view vowel, std::u16string& out) {
  const bool after_consonant = !out.empty() && !IsRussianVowel(out.back()) && out.back() != u'й';
  char16_t softened = 0;
  switch (vowel[0]) {
    case u'а': softened = u'я'; break;
    case u'у': softened = u'ю'; break;
    case u'э':
    case u'е': softened = u'е'; break;
    default: break;
  }
  if (after_consonant) out.push_back(u'ь');
  if (softened == 0) {
    if (!after_consonant) out.push_back(u'й');
    out.append(vowel);
    return;
  }
  if (!after_consonant && softened == u'е') out.push_back(u'й');  // yes: йес
  out.push_back(softened);
  out.append(vowel.substr(1));
}

std::size_t FirstVowelFrom(const std::u16string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (IsRussianVowel(text[i])) return i;
  }
  return kNoVowel;
}

class EnglishWriter {
 public:
  EnglishWriter(const SpelledWord& word, bool name) : word_(word), name_(name) {}

  // The reading, with the vowel of the phone `stressed` (if any) marked.
  std::u16string Write(std::size_t stressed) {
    std::size_t stress_at = kNoVowel;
    for (std::size_t k = 0; k < word_.Size(); ++k) {
      const std::size_t before = reading_.size();
      if (IsVowel(word_[k].phone)) {
        WriteVowel(k);
        if (k == stressed) stress_at = FirstVowelFrom(reading_, before);
      } else {
        WriteConsonant(k);
      }
    }
    if (softened_) reading_.push_back(u'й');  // a y at the end
    std::size_t vowels = 0;
    for (const char16_t c : reading_) vowels += IsRussianVowel(c) ? 1 : 0;
    if (vowels >= 2 && stress_at != kNoVowel) reading_.insert(stress_at, 1, u'+');
    return std::move(reading_);
  }

 private:
  void WriteConsonant(std::size_t k) {
    if (word_[k].phone == EnglishPhone::kY) {
      softened_ = true;
      return;
    }
    if (softened_) {  // a y before no vowel
      reading_.push_back(u'й');
      softened_ = false;
    }
    const std::u16string_view letters = ConsonantLetters(word_, k, reading_, name_);
    reading_.append(letters);
    if (letters.size() == 1 && DoublesConsonant(word_, k, letters[0])) reading_.append(letters);
  }

  void WriteVowel(std::size_t k) {
    std::u16string_view vowel = VowelLetters(word_, k, reading_);
    // "ью" softens by itself: the y of computer is in it.
    if (!vowel.empty() && vowel[0] == u'ь') {
      vowel = vowel.substr(1);
      softened_ = true;
    }
    if (vowel.empty()) return;
    if (softened_) {
      AppendSoftened(vowel, reading_);
      softened_ = false;
      return;
    }
    reading_.append(vowel);
  }

  const SpelledWord& word_;
  bool name_;
  std::u16string reading_;
  bool softened_ = false;  // a y stands before the next vowel
};

}  // namespace

void AppendEnglishReading(std::u16string_view word, const std::vector<LetterSound>& sounds,
                          EnglishWordKind kind, std::u16string& out) {
  const SpelledWord spelled(word, sounds);
  const std::size_t stressed =
      spelled.PrimaryStress(kind.second_word ? kind.second_word : word.size());
  out.append(EnglishWriter(spelled, kind.name).Write(stressed));
}

}  // namespace tarnwick_helper
