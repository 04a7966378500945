// The rewriting stages of the preparation pipeline. Each takes the current
// text (plus read-only profile data or the letter map) and returns a new text;
// none keeps state or changes its inputs.
//
//   ApplyCharacterReadings, ApplyDictionary, JoinAdpositions,
//   ReadIsolatedLetters, SpellConsonantWords, ReadDecimalPoints,
//   ApplyTextSymbolReadings, ReadIsolatedLatinLetters, TransliterateLatin,
//   SpellCharacters, ConvertStressMarks
#ifndef TARNWICK_HELPER_STAGES_H_
#define TARNWICK_HELPER_STAGES_H_

#include <string>
#include <string_view>
#include <vector>

#include "letter_readings.h"
#include "tarnwick_helper.h"
#include "working_profile.h"

namespace tarnwick_helper {

// Characters with a per-character entry become one of its readings, except
// where they belong to a web address or a number notation.
std::u16string ApplyCharacterReadings(std::u16string_view text, const WorkingProfile& w,
                                      bool single_character_mode);

// Every case-insensitive occurrence of each key, in list order, is replaced by
// its value; the text is framed by guard spaces meanwhile.
std::u16string ApplyDictionary(std::u16string text, const std::vector<TextPair>& dictionary);

// The whitespace between a listed preposition and the next word, or a word and
// a listed postposition, becomes the join mark.
std::u16string JoinAdpositions(std::u16string_view text, const WorkingProfile& w);

// Lone Latin letters and lone б, в, к, с are read by their letter readings,
// unless the Russian ones serve as one-letter adpositions.
std::u16string ReadIsolatedLetters(std::u16string_view text, const WorkingProfile& w,
                                   const ReadingMap& letters);

// Words of two or more consonants only are spelled letter by letter.
std::u16string SpellConsonantWords(std::u16string_view text, const WorkingProfile& w,
                                   const ReadingMap& letters);

// A '.' or ',' before a digit (after a digit, a space or the start) is written
// as the chosen word set off by spaces.
std::u16string ReadDecimalPoints(std::u16string_view text, std::u16string_view decimal_point);

// Symbols with a text-symbol entry are read, set off by spaces, unless they
// belong to a web address, a number, a stress-marked or a hyphenated word.
std::u16string ApplyTextSymbolReadings(std::u16string_view text, const WorkingProfile& w);

// The late pass for lone Latin letters.
std::u16string ReadIsolatedLatinLetters(std::u16string_view text, const ReadingMap& letters);

// Latin text rewritten by the pairs of the list, longest keys first.
std::u16string TransliterateLatin(std::u16string_view text, const std::vector<TextPair>& latin);

// Single-character mode: every character becomes an item of its own.
std::u16string SpellCharacters(std::u16string_view text, const WorkingProfile& w,
                               const ReadingMap& letters);

// The first combining acute accent of a word becomes '+', later ones spaces.
std::u16string ConvertStressMarks(std::u16string_view text);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_STAGES_H_
