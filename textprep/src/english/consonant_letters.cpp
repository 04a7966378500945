// Consonants by their nearest Russian letter, and where their spelling or
// their neighbours change it.
#include <string_view>

#include "english/russian_letters.h"

namespace tarnwick_helper {

namespace {

using P = EnglishPhone;

bool OneOf(char16_t c, std::u16string_view letters) {
  return letters.find(c) != std::u16string_view::npos;
}

std::u16string_view PlainLetters(P phone) {
  switch (phone) {
    case P::kB: return u"б";
    case P::kCh: return u"ч";
    case P::kD: return u"д";
    case P::kDh: return u"з";
    case P::kF: return u"ф";
    case P::kG: return u"г";
    case P::kHh: return u"х";
    case P::kJh: return u"дж";
    case P::kK: return u"к";
    case P::kL: return u"л";
    case P::kM: return u"м";
    case P::kN: return u"н";
    case P::kP: return u"п";
    case P::kSh: return u"ш";
    case P::kV: return u"в";
    default: return u"";
  }
}

// w is у, but в after a consonant (queen, twitter) and before the vowel of
// wood.
std::u16string_view WLetters(const SpelledWord& w, std::size_t k) {
  const P next = w.PhoneAt(k + 1);
  return w.IsConsonantAt(k - 1) || next == P::kUh || next == P::kUw ? u"в" : u"у";
}

// A final s that sounds z is с (news, Windows), but not in -se (please).
std::u16string_view ZLetters(const SpelledWord& w, std::size_t k) {
  const std::size_t letter = w[k].letter;
  const bool final_s = letter + 1 == w.Letters().size() && w.Letters()[letter] == u's';
  return final_s ? u"с" : u"з";
}

// One letter that sounds ts is ц (pizza); its s then writes nothing.
bool OneLetterTs(const SpelledWord& w, std::size_t t) {
  return w[t].phone == P::kT && w.PhoneAt(t + 1) == P::kS && w[t + 1].letter == w[t].letter;
}

}  // namespace

std::u16string_view ConsonantLetters(const SpelledWord& w, std::size_t k,
                                     std::u16string_view written, bool name) {
  switch (w[k].phone) {
    case P::kNg:  // thing; think
      return w.PhoneAt(k + 1) == P::kK || w.PhoneAt(k + 1) == P::kG ? u"н" : u"нг";
    case P::kR:  // after the р of er, a second only where it is doubled (error)
      return written.empty() || written.back() != u'р' || DoublesConsonant(w, k, u'р') ? u"р"
                                                                                       : u"";
    case P::kS: return k > 0 && OneLetterTs(w, k - 1) ? u"" : u"с";
    case P::kT: return OneLetterTs(w, k) ? u"ц" : u"т";
    case P::kTh: return name || k + 1 == w.Size() ? u"т" : u"с";  // Smith, truth; think
    case P::kW: return WLetters(w, k);
    case P::kY: return u"";  // softens the vowel after it
    case P::kZ: return ZLetters(w, k);
    case P::kZh: return w.Before(k) == P::kEr ? u"ш" : u"ж";  // version; vision
    default: return PlainLetters(w[k].phone);
  }
}

// A consonant spelled by a doubled letter is written twice where Russian
// doubles it: before a heard vowel (happy, pizza) and, for a few letters, at
// the end after a stressed vowel (class, staff; business and tell have one),
// but not after an unstressed vowel that opens the word (allow, account),
// nor before a y, which softens it (million: мильон).
bool DoublesConsonant(const SpelledWord& w, std::size_t k, char16_t russian) {
  const std::u16string_view word = w.Letters();
  const std::size_t i = w[k].letter;
  if (i == 0 || word[i - 1] != word[i] || w.Sounds()[i - 1].count != 0 || IsVowelLetter(word[i])) {
    return false;
  }
  if ((k == 1 && !w[0].stressed) || w.PhoneAt(k + 1) == P::kY) return false;
  if (i + 1 < word.size()) {  // called has no vowel heard after its ll
    return IsVowelLetter(word[i + 1]) && w.IsVowelAt(k + 1) && OneOf(russian, u"бвгдзклмнпрстфц");
  }
  return w.IsVowelAt(k - 1) && w[k - 1].stressed && OneOf(russian, u"сфтн");
}

}  // namespace tarnwick_helper
