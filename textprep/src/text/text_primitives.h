// The characters, classes and small text operations every stage shares.
//
//   kJoinMark, kCombiningAcute, kStressMark, kDotReading
//   IsAsciiDigit, IsLatinLetter, IsCyrillicLetter, IsLetter, IsWordUnit, IsQuoteOrBracket
//   NextWordSpan, ForEachWord
//   BetweenDigits, TouchesLetter, IsSurrogate, IsSurrogatePairAt
//   IsSpace, IsPunct (the C library's classes, in the process's locale)
//   LowerChar, LowerText, TrimText (the library's one case fold and trim)
//   AppendSpaced
#ifndef TARNWICK_HELPER_TEXT_TEXT_PRIMITIVES_H_
#define TARNWICK_HELPER_TEXT_TEXT_PRIMITIVES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "tarnwick_helper.h"

namespace tarnwick_helper {

// Ties a listed preposition or postposition to its neighbour; finishing
// writes it out as U+001F.
constexpr char16_t kJoinMark = TARNWICK_HELPER_JOIN_MARK;

// A stress mark in the text: written after the stressed vowel.
constexpr char16_t kCombiningAcute = 0x0301;

// The stress mark the lexicon and the engine read, in place of the accent.
constexpr char16_t kStressMark = u'+';

// How a dot is read where it is spoken: a decimal point, between the parts
// of a version or an address, before a file's extension.
constexpr std::u16string_view kDotReading = u"точка";

inline bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

inline bool IsLatinLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// А..я plus Ё and ё: the Russian alphabet, no other Cyrillic letters.
inline bool IsCyrillicLetter(char16_t c) {
  return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}

inline bool IsLetter(char16_t c) { return IsLatinLetter(c) || IsCyrillicLetter(c); }

// A unit of a whole word: a letter, an ASCII digit, or a combining mark that
// belongs to the letter before it (a stress mark must not cut a word in two).
inline bool IsWordUnit(char16_t c) {
  return IsLetter(c) || IsAsciiDigit(c) || (c >= 0x0300 && c <= 0x036F);
}

// The first whole word (a run of IsWordUnit) at or after `from`, as its
// [begin, end); both are text.size() when there is none.
inline std::pair<std::size_t, std::size_t> NextWordSpan(std::u16string_view text,
                                                        std::size_t from) {
  while (from < text.size() && !IsWordUnit(text[from])) ++from;
  std::size_t end = from;
  while (end < text.size() && IsWordUnit(text[end])) ++end;
  return {from, end};
}

// One pass over the whole words of `text`: the units between them are
// copied to `out`, and each word's span goes to on_word(begin, end), in text
// order, to write what stands for it.
template <typename OnWord>
void ForEachWord(std::u16string_view text, std::u16string& out, OnWord&& on_word) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsWordUnit(text[i])) {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    const std::size_t end = NextWordSpan(text, i).second;
    on_word(i, end);
    i = end;
  }
}

// Quotation marks and brackets (ASCII and typographic) that set a word or a
// letter apart from its surroundings.
inline bool IsQuoteOrBracket(char16_t c) {
  switch (c) {
    case u'"':
    case u'\'':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case 0x00AB:
    case 0x00BB:
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x201E:
      return true;
    default:
      return false;
  }
}

// Whether text[i] has an ASCII digit directly on each side.
inline bool BetweenDigits(std::u16string_view text, std::size_t i) {
  return i > 0 && i + 1 < text.size() && IsAsciiDigit(text[i - 1]) && IsAsciiDigit(text[i + 1]);
}

// Whether text[i] has a letter directly before or after it.
inline bool TouchesLetter(std::u16string_view text, std::size_t i) {
  return (i > 0 && IsLetter(text[i - 1])) || (i + 1 < text.size() && IsLetter(text[i + 1]));
}

// A half of a character beyond U+FFFF: no locale folds it or counts it as a
// space.
inline bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether text[i] and text[i + 1] are a high and a low surrogate: together
// one character beyond U+FFFF, whose halves must never be parted.
inline bool IsSurrogatePairAt(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
         text[i + 1] <= 0xDFFF;
}

// The C library's classification, in the locale the calling process has set.
bool IsSpace(char16_t c);
bool IsPunct(char16_t c);

// Latin and Russian capitals fold by fixed rules, so that their fold never
// depends on the locale; everything else goes through towlower.
char16_t LowerChar(char16_t c);
std::u16string LowerText(std::u16string text);
std::u16string TrimText(std::u16string text);

// Appends a reading set off by one space on each side, without doubling a
// space the result already ends in.
void AppendSpaced(std::u16string& result, std::u16string_view reading);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_TEXT_TEXT_PRIMITIVES_H_
