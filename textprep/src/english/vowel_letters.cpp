// Vowels: the full ones by fixed letters or their spelling, the reduced ones
// by the vowel letter that spells them.
#include <string_view>

#include "english/russian_letters.h"

namespace tarnwick_helper {

namespace {

using P = EnglishPhone;

bool StartsWith(std::u16string_view text, std::u16string_view start) {
  return text.substr(0, start.size()) == start;
}

// The word "to" at the start of a word, which Russian writes ту.
bool StartsWithTo(std::u16string_view word) {
  for (const std::u16string_view start : {u"today", u"tomorrow", u"together", u"tonight", u"toward"}) {
    if (StartsWith(word, start)) return true;
  }
  return false;
}

bool IsHushing(P phone) { return phone == P::kSh || phone == P::kZh || phone == P::kCh || phone == P::kJh; }

// A final n, or n and s, z or d: the end of -tion, -tions, -tioned.
bool FinalN(const SpelledWord& w, std::size_t n) {
  if (w.PhoneAt(n) != P::kN || !w.Has(n)) return false;
  if (n + 1 == w.Size()) return true;
  const P after = w.PhoneAt(n + 1);
  return n + 2 == w.Size() && (after == P::kS || after == P::kZ || after == P::kD);
}

// A reduced vowel spelled with a.
std::u16string_view ReducedA(const SpelledWord& w, std::size_t k) {
  if (StartsWith(w.Spelling(k), u"ai")) return u"и";                        // mountain
  if (w.PhoneAt(k + 1) == P::kJh && k + 2 == w.Size()) return u"и";          // message
  return k == 0 ? u"э" : u"а";                                               // about, sofa
}

// A reduced vowel spelled with o.
std::u16string_view ReducedO(const SpelledWord& w, std::size_t k) {
  if (k == 1 && StartsWithTo(w.Letters())) return u"у";                    // today
  if (w.Letters().substr(w[k].letter) == u"ome" && w.Before(k) == P::kS) return u"а";  // awesome
  return u"о";
}

// A reduced vowel spelled with u: а, but у after y (document: докьюмент)
// and before a final l, m, n or s (careful, premium, fortune, focus).
std::u16string_view ReducedU(const SpelledWord& w, std::size_t k) {
  if (w.Before(k) == P::kY) return u"у";
  const P after = w.PhoneAt(k + 1);
  const bool final_consonant =
      k + 2 >= w.Size() && (after == P::kL || after == P::kM || after == P::kN || after == P::kS);
  return final_consonant ? u"у" : u"а";
}

std::u16string_view ReducedVowel(const SpelledWord& w, std::size_t k) {
  const std::u16string_view spelling = w.Spelling(k);
  // -tion, -sion, -cian: экшн, вершн; but kitchen, engine.
  const bool silent = spelling.find_first_of(u"oa") != std::u16string_view::npos;
  if (IsHushing(w.Before(k)) && FinalN(w, k + 1) && silent) return u"";
  if (spelling.find(u"ou") != std::u16string_view::npos) return u"у";  // famous, delicious
  switch (w.VowelLetter(k)) {
    case u'a': return ReducedA(w, k);
    case u'o': return ReducedO(w, k);
    case u'e': return k == 0 ? u"и" : u"е";  // email, open
    case u'i':
    case u'y': return u"и";
    case u'u': return ReducedU(w, k);
    default: return u"";  // table, rhythm
  }
}

// er: the vowel of its spelling and р; эр where a word or syllable opens.
std::u16string_view ErLetters(const SpelledWord& w, std::size_t k, bool opening) {
  const char16_t letter = w.VowelLetter(k);
  if (w.Before(k) == P::kY && letter == u'u') return u"ур";  // figure
  if (letter == u'o') return u"ор";                          // word, journey, doctor
  if (opening) return u"эр";                                 // earth
  return letter == u'a' ? u"ар" : u"ер";                     // dollar; first, server
}

// Russian follows British English before s, f, th and n with s, t or ch:
// last, after, bath, dance, plant; but hand, black.
bool BritishA(const SpelledWord& w, std::size_t k) {
  if (!w.Has(k + 1)) return false;
  const P next = w.PhoneAt(k + 1);
  if (next == P::kS || next == P::kF || next == P::kTh) return true;
  const P after = w.PhoneAt(k + 2);
  return next == P::kN && w.Has(k + 2) && (after == P::kS || after == P::kT || after == P::kCh);
}

std::u16string_view AeLetters(const SpelledWord& w, std::size_t k, char16_t last) {
  if (BritishA(w, k) || last == u'ч' || last == u'ш') return u"а";  // chat
  return last == u'ж' || last == u'й' ? u"е" : u"э";                 // jam; back
}

// aa is о where o or aw spells it (stop, awesome) or after w (water).
std::u16string_view AaLetters(const SpelledWord& w, std::size_t k) {
  const std::u16string_view spelling = w.Spelling(k);
  const bool spelled_o =
      w.VowelLetter(k) == u'o' || StartsWith(spelling, u"aw") || StartsWith(spelling, u"au");
  return spelled_o || w.Before(k) == P::kW ? u"о" : u"а";
}

// ow is оу (home), but о before two consonants (post, old, program) and
// where unstressed (hotel), except a final ow (window, windows).
std::u16string_view OwLetters(const SpelledWord& w, std::size_t k) {
  const P next = w.PhoneAt(k + 1);
  const bool clustered = next == P::kS || next == P::kN || next == P::kL || next == P::kG;
  if (clustered && w.IsConsonantAt(k + 1) && w.IsConsonantAt(k + 2)) return u"о";
  const bool at_end =
      k + 1 == w.Size() || (k + 2 == w.Size() && (next == P::kZ || next == P::kS));
  return w[k].stressed || (at_end && StartsWith(w.Spelling(k), u"ow")) ? u"оу" : u"о";
}

// uw is ью after a consonant where ew or eu spells it (new, neutral; but
// crew, flew, chew) and after n, t, d where u does (student, tune).
std::u16string_view UwLetters(const SpelledWord& w, std::size_t k) {
  const std::u16string_view spelling = w.Spelling(k);
  const P before = w.Before(k);
  const bool spelled_ew = StartsWith(spelling, u"ew") || StartsWith(spelling, u"eu");
  const bool hard_before = before == P::kR || before == P::kL || before == P::kCh ||
                           before == P::kJh || before == P::kSh;
  if (spelled_ew && w.IsConsonantAt(k - 1) && !hard_before) return u"ью";
  const bool soft_before = before == P::kN || before == P::kT || before == P::kD;
  return StartsWith(spelling, u"u") && soft_before ? u"ью" : u"у";
}

// The front vowels: eh is э where a word or syllable opens and before an r
// that ends a syllable (end, care), else е (let); ih is е where an e
// spells it unstressed in the last syllable (market, boxes), else и; iy is
// е where an e spells it unstressed before ow (video, stereo; but area).
std::u16string_view FrontLetters(const SpelledWord& w, std::size_t k, bool opening) {
  const bool unstressed_e = !w[k].stressed && w.VowelLetter(k) == u'e';
  switch (w[k].phone) {
    case P::kEh: {
      const bool r_coloured = w.PhoneAt(k + 1) == P::kR && !w.IsVowelAt(k + 2);
      return opening || r_coloured ? u"э" : u"е";
    }
    case P::kEy: return opening ? u"эй" : u"ей";
    case P::kIh: return unstressed_e && !opening && w.LastVowel(k) ? u"е" : u"и";
    default:  // kIy
      return unstressed_e && w.Has(k + 1) && w.PhoneAt(k + 1) == P::kOw ? u"е" : u"и";
  }
}

}  // namespace

std::u16string_view VowelLetters(const SpelledWord& w, std::size_t k, std::u16string_view written) {
  // At the start or after a vowel (the у of w included) Russian writes э.
  const bool opening = written.empty() || IsRussianVowel(written.back());
  const char16_t last = written.empty() ? 0 : written.back();
  switch (w[k].phone) {
    case P::kAa: return AaLetters(w, k);
    case P::kAe: return AeLetters(w, k, last);
    case P::kAh:  // sun; what; the reduced one by its spelling
      if (!w[k].stressed) return ReducedVowel(w, k);
      return w.Before(k) == P::kW && w.VowelLetter(k) == u'a' ? u"о" : u"а";
    case P::kAo: return u"о";
    case P::kAw: return u"ау";
    case P::kAx: return ReducedVowel(w, k);
    case P::kAy: return u"ай";
    case P::kEh:
    case P::kEy:
    case P::kIh:
    case P::kIy: return FrontLetters(w, k, opening);
    case P::kEr: return ErLetters(w, k, opening);
    case P::kOw: return OwLetters(w, k);
    case P::kOy: return u"ой";
    case P::kUh: return u"у";
    case P::kUw: return UwLetters(w, k);
    default: return u"";
  }
}

}  // namespace tarnwick_helper
