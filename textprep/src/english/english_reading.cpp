// How it works. The word's sounds become a list of phones, each with the
// letters that spell it: the letter that sounds it and the silent letters
// after it, and for a vowel also the silent vowel letters before it (the er
// of "journey" is spelled "our"). Each phone is then written in Russian
// letters as Russians write English words:
//   - consonants by their nearest letter; "th" as с (т in a name), "dh" as
//     з, "w" as у (в after a consonant or before the vowel of "wood"), "y"
//     as the softening of the vowel after it (ю, я, е); "ng" as нг, but н
//     before k or g (think); a final s that sounds z as с (news, Windows);
//     a doubled letter before a vowel letter or at the end as a doubled one
//     (happy, class);
//   - full vowels by fixed letters (ae э, ah а, ao о, aw ау, ay ай, ey ей,
//     oy ой, uh у, ow оу, but о before two consonants: post, program), some
//     by their spelling (aa as о where o or aw spells it, or after w; uw as
//     ью in new and student);
//   - the reduced vowels (ax, and unstressed ah, ih) by the vowel letter
//     that spells them: a а, o о, e е, i and y и, u а (у before a final l, m
//     or s: careful, premium, focus), ou у, ai и; a reduced vowel no vowel
//     letter spells (table, rhythm) or between ш, ж, ч, дж and a final n
//     (action, version) is not written; er is the vowel of its spelling and р.
// The primary stress is the last stressed vowel, unless the stressed vowel
// before it is its neighbour (a compound: sunshine, keyboard): then the
// first of that run. "+" goes before its Russian vowel when the reading has
// two vowels or more.
//
// What it costs: two passes over the word's sounds, linear in its length,
// and one buffer of phones.
#include "english/english_reading.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick_helper {
namespace {

using P = EnglishPhone;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsVowelLetter(char16_t c) {
  return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u' || c == u'y';
}

bool IsRussianVowel(char16_t c) {
  switch (c) {
    case u'а': case u'е': case u'ё': case u'и': case u'о':
    case u'у': case u'ы': case u'э': case u'ю': case u'я':
      return true;
    default:
      return false;
  }
}

// A phone of the word and the letters [first, end) that spell it; `letter`
// sounds it.
struct SpelledPhone {
  P phone;
  bool stressed;
  std::size_t first;
  std::size_t letter;
  std::size_t end;
};

std::vector<SpelledPhone> SpelledPhones(std::u16string_view word,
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
  // Each spelling ends where the next phone's begins. Of two phones of one
  // letter, the second has the letter's spelling, and a vowel before a
  // consonant has none: the e of "table" spells nothing (b ax-l e).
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

// The word "to" at the start of a word, which Russian writes ту.
bool StartsWithTo(std::u16string_view word) {
  for (const std::u16string_view start : {u"today", u"tomorrow", u"together", u"tonight", u"toward"}) {
    if (word.substr(0, start.size()) == start) return true;
  }
  return false;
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

// The phone whose vowel carries the primary stress of the word's phones
// before letter `end`, or kNone.
std::size_t PrimaryStress(std::u16string_view word, const std::vector<SpelledPhone>& phones,
                          std::size_t end) {
  std::size_t last = kNone;
  std::size_t before_last = kNone;
  bool vowel_after = false;
  for (std::size_t k = 0; k < phones.size() && phones[k].letter < end; ++k) {
    if (!IsVowel(phones[k].phone)) continue;
    vowel_after = true;
    if (!phones[k].stressed) continue;
    before_last = last;
    last = k;
    vowel_after = false;
  }
  if (last == kNone) return kNone;
  if (!vowel_after && before_last != kNone && EndsUnstressed(word.substr(0, end))) {
    last = before_last;
  }
  std::size_t primary = last;
  for (std::size_t k = last; k-- > 0;) {
    if (!IsVowel(phones[k].phone)) continue;
    if (!phones[k].stressed) break;
    primary = k;  // the stressed vowel next to it: a compound stresses its first part
  }
  return primary;
}

class EnglishWriter {
 public:
  EnglishWriter(std::u16string_view word, const std::vector<LetterSound>& sounds,
                EnglishWordKind kind)
      : word_(word), sounds_(sounds), kind_(kind), phones_(SpelledPhones(word, sounds)) {}

  void Write(std::u16string& out) {
    std::u16string reading;
    const std::size_t primary =
        PrimaryStress(word_, phones_, kind_.second_word ? kind_.second_word : word_.size());
    std::size_t stress_at = kNone;
    for (std::size_t k = 0; k < phones_.size(); ++k) {
      const std::size_t before = reading.size();
      if (IsVowel(phones_[k].phone)) {
        WriteVowel(k, reading);
        if (k == primary) stress_at = FirstVowelFrom(reading, before);
      } else {
        WriteConsonant(k, reading);
      }
    }
    if (softened_) reading.push_back(u'й');  // a y at the end
    std::size_t vowels = 0;
    for (const char16_t c : reading) vowels += IsRussianVowel(c) ? 1 : 0;
    if (vowels >= 2 && stress_at != kNone) reading.insert(stress_at, 1, u'+');
    out.append(reading);
  }

 private:
  static std::size_t FirstVowelFrom(const std::u16string& out, std::size_t from) {
    for (std::size_t i = from; i < out.size(); ++i) {
      if (IsRussianVowel(out[i])) return i;
    }
    return kNone;
  }

  P PhoneAt(std::size_t k) const { return k < phones_.size() ? phones_[k].phone : P::kAa; }
  bool HasPhone(std::size_t k) const { return k < phones_.size(); }
  bool IsConsonantAt(std::size_t k) const { return HasPhone(k) && !IsVowel(phones_[k].phone); }
  std::u16string_view Spelling(std::size_t k) const {
    return word_.substr(phones_[k].first, phones_[k].end - phones_[k].first);
  }
  // The first vowel letter of a phone's spelling, or 0.
  char16_t VowelLetter(std::size_t k) const {
    for (const char16_t c : Spelling(k)) {
      if (IsVowelLetter(c)) return c;
    }
    return 0;
  }

  void WriteConsonant(std::size_t k, std::u16string& out);
  std::u16string_view ConsonantLetters(std::size_t k, const std::u16string& out) const;
  bool Doubled(std::size_t k, char16_t russian) const;
  void WriteVowel(std::size_t k, std::u16string& out);
  std::u16string_view VowelLetters(std::size_t k, const std::u16string& out) const;
  std::u16string_view ReducedVowel(std::size_t k) const;
  bool LastVowel(std::size_t k) const {
    for (std::size_t next = k + 1; next < phones_.size(); ++next) {
      if (IsVowel(phones_[next].phone)) return false;
    }
    return true;
  }
  bool BritishA(std::size_t k) const {
    const P next = PhoneAt(k + 1);
    if (!HasPhone(k + 1)) return false;
    if (next == P::kS || next == P::kF || next == P::kTh) return true;
    const P after = PhoneAt(k + 2);
    return next == P::kN && HasPhone(k + 2) && (after == P::kS || after == P::kT || after == P::kCh);
  }
  std::u16string_view RColouredVowel(std::size_t k) const;
  static void Soften(std::u16string_view vowel, std::u16string& out);

  std::u16string_view word_;
  const std::vector<LetterSound>& sounds_;
  EnglishWordKind kind_;
  std::vector<SpelledPhone> phones_;
  bool softened_ = false;  // a y stands before the next vowel
};

// A consonant spelled by a doubled letter is written twice where Russian
// doubles it: before a vowel letter (happy, pizza) and, for a few letters,
// at the end after a stressed vowel (class, staff; business, tell have one).
bool EnglishWriter::Doubled(std::size_t k, char16_t russian) const {
  const std::size_t i = phones_[k].letter;
  if (i == 0 || word_[i - 1] != word_[i] || sounds_[i - 1].count != 0 || IsVowelLetter(word_[i])) {
    return false;
  }
  // Not after an unstressed vowel that opens the word (allow, account), nor
  // before a y, which softens it (million: мильон).
  if ((k == 1 && !phones_[0].stressed) || PhoneAt(k + 1) == P::kY) return false;
  if (i + 1 < word_.size()) {  // a vowel is heard next (called has none)
    return IsVowelLetter(word_[i + 1]) && HasPhone(k + 1) && IsVowel(PhoneAt(k + 1)) &&
           std::u16string_view(u"бвгдзклмнпрстфц").find(russian) != std::u16string_view::npos;
  }
  return k > 0 && IsVowel(phones_[k - 1].phone) && phones_[k - 1].stressed &&
         std::u16string_view(u"сфтн").find(russian) != std::u16string_view::npos;
}

std::u16string_view EnglishWriter::ConsonantLetters(std::size_t k,
                                                    const std::u16string& out) const {
  switch (phones_[k].phone) {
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
    case P::kNg: return PhoneAt(k + 1) == P::kK || PhoneAt(k + 1) == P::kG ? u"н" : u"нг";
    case P::kP: return u"п";
    case P::kR: return out.empty() || out.back() != u'р' || Doubled(k, u'р') ? u"р" : u"";
    case P::kS: return k > 0 && phones_[k - 1].letter == phones_[k].letter &&
                               phones_[k - 1].phone == P::kT ? u"" : u"с";
    case P::kSh: return u"ш";
    case P::kT:  // one letter that sounds ts is ц: pizza
      return PhoneAt(k + 1) == P::kS && phones_[k + 1].letter == phones_[k].letter ? u"ц" : u"т";
    case P::kTh:  // Smith, truth; think
      return kind_.name || k + 1 == phones_.size() ? u"т" : u"с";
    case P::kV: return u"в";
    case P::kW: {
      const bool after_consonant = k > 0 && IsConsonantAt(k - 1);
      const bool before_oo = PhoneAt(k + 1) == P::kUh || PhoneAt(k + 1) == P::kUw;
      return after_consonant || before_oo ? u"в" : u"у";
    }
    case P::kZ: {
      // A final s that sounds z is с (news, Windows), but not in -se (please).
      const std::size_t letter = phones_[k].letter;
      const bool final_s = letter + 1 == word_.size() && word_[letter] == u's';
      return final_s ? u"с" : u"з";
    }
    case P::kZh: return k > 0 && phones_[k - 1].phone == P::kEr ? u"ш" : u"ж";  // version
    default: return u"";
  }
}

void EnglishWriter::WriteConsonant(std::size_t k, std::u16string& out) {
  if (phones_[k].phone == P::kY) {
    softened_ = true;
    return;
  }
  if (softened_) {  // a y before no vowel
    out.push_back(u'й');
    softened_ = false;
  }
  const std::u16string_view letters = ConsonantLetters(k, out);
  out.append(letters);
  if (letters.size() == 1 && Doubled(k, letters[0])) out.append(letters);
}

std::u16string_view EnglishWriter::ReducedVowel(std::size_t k) const {
  const P before = k > 0 ? phones_[k - 1].phone : P::kAa;
  const bool hushing = before == P::kSh || before == P::kZh || before == P::kCh || before == P::kJh;
  const P after_n = PhoneAt(k + 2);
  const bool final_n = PhoneAt(k + 1) == P::kN &&
                       (k + 2 == phones_.size() ||
                        (k + 3 == phones_.size() &&
                         (after_n == P::kS || after_n == P::kZ || after_n == P::kD)));
  const std::u16string_view spelling = Spelling(k);
  const char16_t letter = VowelLetter(k);
  // -tion, -sion, -cian: экшн, вершн; but kitchen, engine.
  const bool unwritten = spelling.find_first_of(u"oa") != std::u16string_view::npos;
  if (hushing && final_n && unwritten) return u"";
  if (spelling.find(u"ou") != std::u16string_view::npos) return u"у";  // famous, delicious
  const bool first = k == 0;
  const bool last_syllable = k + 2 >= phones_.size();
  switch (letter) {
    case u'a':
      if (spelling.substr(0, 2) == u"ai") return u"и";          // mountain
      if (PhoneAt(k + 1) == P::kJh && k + 2 == phones_.size()) return u"и";  // message
      return first ? u"э" : u"а";                                // about, sofa
    case u'o':
      if (k == 1 && StartsWithTo(word_)) return u"у";            // today, tomorrow
      if (word_.substr(phones_[k].letter) == u"ome" && k > 0 && before == P::kS) return u"а";
      return u"о";
    case u'e':
      return first ? u"и" : u"е";  // email, open
    case u'i':
    case u'y':
      return u"и";
    case u'u': {
      if (before == P::kY) return u"у";  // document: докьюмент
      const P after = PhoneAt(k + 1);
      const bool final_lmns = last_syllable && (after == P::kL || after == P::kM ||
                                                after == P::kN || after == P::kS);
      return final_lmns ? u"у" : u"а";  // careful, premium, fortune, focus; support
    }
    default:
      return u"";  // table, rhythm
  }
}

std::u16string_view EnglishWriter::RColouredVowel(std::size_t k) const {
  if (k > 0 && phones_[k - 1].phone == P::kY && VowelLetter(k) == u'u') return u"ур";  // figure
  switch (VowelLetter(k)) {
    case u'o': return u"ор";  // word, journey, doctor
    case u'a': return u"ар";  // dollar
    default: return u"ер";    // first, server, picture
  }
}

std::u16string_view EnglishWriter::VowelLetters(std::size_t k, const std::u16string& out) const {
  const SpelledPhone& phone = phones_[k];
  const bool after_w = k > 0 && phones_[k - 1].phone == P::kW;
  // At the start or after a vowel (the у of w included) Russian writes э.
  const bool opening = out.empty() || IsRussianVowel(out.back());
  const char16_t last = out.empty() ? 0 : out.back();
  const std::u16string_view spelling = Spelling(k);
  switch (phone.phone) {
    case P::kAa: {
      const bool spelled_o = VowelLetter(k) == u'o' || spelling.substr(0, 2) == u"aw" ||
                             spelling.substr(0, 2) == u"au";
      return spelled_o || after_w ? u"о" : u"а";
    }
    case P::kAe:
      // Russian follows British English before s, f, th and n with s or t:
      // last, after, bath, dance, plant; but hand, black.
      if (BritishA(k) || last == u'ч' || last == u'ш') return u"а";  // chat
      return last == u'ж' || last == u'й' ? u"е" : u"э";  // jam; back
    case P::kAh:
      if (!phone.stressed) return ReducedVowel(k);
      return after_w && VowelLetter(k) == u'a' ? u"о" : u"а";  // what; sun
    case P::kAo: return u"о";
    case P::kAw: return u"ау";
    case P::kAx: return ReducedVowel(k);
    case P::kAy: return u"ай";
    case P::kEh: {
      const bool r_coloured = PhoneAt(k + 1) == P::kR && !(HasPhone(k + 2) && IsVowel(PhoneAt(k + 2)));
      return opening || r_coloured ? u"э" : u"е";  // end, care; let
    }
    case P::kEr: return opening && VowelLetter(k) != u'o' ? u"эр" : RColouredVowel(k);  // earth
    case P::kEy: return opening ? u"эй" : u"ей";
    case P::kIh:  // market, boxes; begin, remember
      return !phone.stressed && !opening && VowelLetter(k) == u'e' && LastVowel(k) ? u"е" : u"и";
    case P::kIy: {  // video, stereo; create
      const bool before_unstressed = HasPhone(k + 1) && IsVowel(PhoneAt(k + 1)) &&
                                     !phones_[k + 1].stressed;
      return !phone.stressed && VowelLetter(k) == u'e' && before_unstressed ? u"е" : u"и";
    }
    case P::kOw: {
      const P next = PhoneAt(k + 1);
      const bool clustered = next == P::kS || next == P::kN || next == P::kL || next == P::kG;
      if (clustered && IsConsonantAt(k + 1) && IsConsonantAt(k + 2)) return u"о";  // post, old
      const bool at_end = k + 1 == phones_.size() ||
                          (k + 2 == phones_.size() && (PhoneAt(k + 1) == P::kZ || PhoneAt(k + 1) == P::kS));
      const bool final_ow = at_end && spelling.substr(0, 2) == u"ow";  // window, windows
      return phone.stressed || final_ow ? u"оу" : u"о";  // home, window; hotel
    }
    case P::kOy: return u"ой";
    case P::kUh: return u"у";
    case P::kUw: {
      const bool spelled_ew = spelling.substr(0, 2) == u"ew" || spelling.substr(0, 2) == u"eu";
      const P before = k > 0 ? phones_[k - 1].phone : P::kAa;
      const bool soft_before = before == P::kN || before == P::kT || before == P::kD;
      const bool spelled_u = spelling.substr(0, 1) == u"u";
      return (spelled_ew && k > 0 && IsConsonantAt(k - 1) && before != P::kR && before != P::kL &&
              before != P::kCh && before != P::kJh && before != P::kSh) ||
                     (spelled_u && soft_before)
                 ? u"ью"
                 : u"у";  // new, student; true, do
    }
    default: return u"";
  }
}

// A vowel after "y": я, ю, е for а, у, э and е, after a consonant with ь
// before it (value: вэлью); other vowels keep their letter after й or ь.
void EnglishWriter::Soften(std::u16string_view vowel, std::u16string& out) {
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

void EnglishWriter::WriteVowel(std::size_t k, std::u16string& out) {
  std::u16string_view vowel = VowelLetters(k, out);
  // "ью" already softens: the y of computer is in it.
  if (!vowel.empty() && vowel[0] == u'ь') vowel = vowel.substr(1), softened_ = true;
  if (vowel.empty()) return;
  if (softened_) {
    Soften(vowel, out);
    softened_ = false;
    return;
  }
  out.append(vowel);
}

}  // namespace

void AppendEnglishReading(std::u16string_view word, const std::vector<LetterSound>& sounds,
                          EnglishWordKind kind, std::u16string& out) {
  EnglishWriter(word, sounds, kind).Write(out);
}

}  // namespace tarnwick_helper
