/*
 * Decides, unit by unit, whether a key or sign has the form its list can match. Three key tests
 * share AllOf, while the acronym test compares scripts through CapitalScript.
 */
#include "profile/whole_words.h"

#include <algorithm>

#include "text/text_primitives.h"

namespace tarnwick_helper {

Script CapitalScript(char16_t c) {
  if (c >= u'A' && c <= u'Z') return Script::kLatin;
  // Ё (U+0401) lies outside the run А..Я and needs its own test.
  if ((c >= 0x0410 && c <= 0x042F) || c == 0x0401) return Script::kRussian;
  return Script::kNone;
}

namespace {

template <typename Accepts>
bool AllOf(std::u16string_view key, Accepts accepts) {
  // std::all_of is true of an empty range, so an empty key is refused first.
  return !key.empty() && std::all_of(key.begin(), key.end(), accepts);
}

// Unicode's White_Space characters, all of them single units.
bool IsWhiteSpace(char16_t c) {
  return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

bool IsWordKey(std::u16string_view word) {
  return AllOf(word, [](char16_t c) { return IsLetter(c) || IsAsciiDigit(c); });
}

bool IsExtensionKey(std::u16string_view extension) {
  return AllOf(extension, [](char16_t c) { return IsLatinLetter(c) || IsAsciiDigit(c); });
}

bool IsLetterWord(std::u16string_view word) { return AllOf(word, IsLetter); }

bool IsCurrencySign(std::u16string_view sign) {
  // The size test guards sign[0]; a surrogate pair has size 2 and fails.
  return sign.size() == 1 && !IsLetter(sign[0]) && !IsAsciiDigit(sign[0]) && !IsWhiteSpace(sign[0]);
}

bool IsAcronymWord(std::u16string_view word) {
  if (word.size() < 2) return false;
  const Script script = CapitalScript(word[0]);
  // The first letter sets the script, so "AБ" fails at its second unit.
  return script != Script::kNone && std::all_of(word.begin(), word.end(), [&](char16_t c) {
           return CapitalScript(c) == script;
         });
}

}  // namespace tarnwick_helper
