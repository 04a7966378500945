/*
 * Judges characters and words by fixed code ranges, without the locale: CapitalScript names a
 * capital's script, and IsAcronymWord holds every unit of a word to the script of the first.
 */
#include "whole_words.h"

#include <algorithm>

#include "text_primitives.h"

namespace tarnwick_helper {

Script CapitalScript(char16_t c) {
  if (c >= u'A' && c <= u'Z') return Script::kLatin;
  if ((c >= 0x0410 && c <= 0x042F) || c == 0x0401) return Script::kRussian;
  return Script::kNone;
}

bool IsWordKey(std::u16string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char16_t c) {
    return IsLetter(c) || IsAsciiDigit(c);
  });
}

bool IsAcronymWord(std::u16string_view word) {
  if (word.size() < 2) return false;
  const Script script = CapitalScript(word[0]);
  // "США" passes; "СШA" with a Latin A fails, as does "MP3" at its digit.
  return script != Script::kNone && std::all_of(word.begin(), word.end(), [&](char16_t c) {
           return CapitalScript(c) == script;
         });
}

}  // namespace tarnwick_helper
