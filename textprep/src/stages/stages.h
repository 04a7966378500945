// The rewriting stages of the preparation pipeline. Each takes the current
// text (plus read-only profile data or the letter map) and returns a new text;
// none keeps state or changes its inputs. The text is written into `out`,
// whose room is reused, so that the pipeline can hand each stage the buffer
// an earlier stage is done with: a long text then costs the same few
// allocations however many stages it passes. Each reports what it changed
// and why to its edit recorder (edits/edits.h); by default, to none. Each
// stage is compiled for both recorders; the helpers both instances call are
// marked inline, so that the compiler inlines them into the plain instance as
// it did when it was the only caller.
//
//   NormalizeSanitizedSeparators, ReadCurrencySigns,
//   ApplyCharacterReadings, ReadYearPrepositions, TransliterateAddressWords,
//   ReadFileExtensions, ApplyDictionary,
//   SplitCodeNames, ApplyWordReadings, JoinAdpositions, ReadIsolatedLetters, SpellAcronyms,
//   SpellConsonantWords, ReadDottedNumbers, ReadDecimalPoints, ApplyTextSymbolReadings,
//   ReadEnglishWords, ReadIsolatedLatinLetters, TransliterateLatin,
//   SpellCharacters, ConvertStressMarks
#ifndef TARNWICK_HELPER_STAGES_STAGES_H_
#define TARNWICK_HELPER_STAGES_STAGES_H_

#include <string>
#include <string_view>
#include <vector>

#include "edits/edits.h"
#include "profile/letter_readings.h"
#include "profile/working_profile.h"
#include "replacement/replacement_set.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

// NormalizeNumericSeparators on a text that is already sanitized: every
// separator run between two numbers, with the whitespace around it, becomes
// one "-" (a lone colon stays ":").
template <typename Edits = NoEdits>
std::u16string NormalizeSanitizedSeparators(std::u16string_view text, std::u16string out = {},
                                            Edits edits = {});

// A listed currency sign before or after a number is read after it, in the
// form the number asks.
template <typename Edits = NoEdits>
std::u16string ReadCurrencySigns(std::u16string_view text, const WorkingProfile& w,
                                 std::u16string out = {}, Edits edits = {});

// "г." after a listed preposition and a year is read in the case the
// preposition asks.
template <typename Edits = NoEdits>
std::u16string ReadYearPrepositions(std::u16string_view text, const WorkingProfile& w,
                                    std::u16string out = {}, Edits edits = {});

// While English words are read, the Latin names of web and e-mail
// addresses are transliterated before the address is taken apart.
template <typename Edits = NoEdits>
std::u16string TransliterateAddressWords(std::u16string_view text, const WorkingProfile& w,
                                         std::u16string out = {}, Edits edits = {});

// A dot before a listed file extension is read "точка" and the extension by
// its reading.
template <typename Edits = NoEdits>
std::u16string ReadFileExtensions(std::u16string_view text, const WorkingProfile& w,
                                  std::u16string out = {}, Edits edits = {});

// camelCase and PascalCase words are cut into their words.
template <typename Edits = NoEdits>
std::u16string SplitCodeNames(std::u16string_view text, const WorkingProfile& w,
                              std::u16string out = {}, Edits edits = {});

// Numbers with two or more dots are read with "точка" between their parts.
template <typename Edits = NoEdits>
std::u16string ReadDottedNumbers(std::u16string_view text, std::u16string out = {},
                                 Edits edits = {});

// Latin words are read as Russians say the English words.
template <typename Edits = NoEdits>
std::u16string ReadEnglishWords(std::u16string_view text, std::u16string out = {},
                                Edits edits = {});

// Characters with a per-character entry become one of its readings, except
// where they belong to a web address or a number notation.
template <typename Edits = NoEdits>
std::u16string ApplyCharacterReadings(std::u16string_view text, const WorkingProfile& w,
                                      bool single_character_mode, std::u16string out = {},
                                      Edits edits = {});

// Every case-insensitive occurrence of each key, in list order, is replaced by
// its value; the text is framed by guard spaces meanwhile.
template <typename Edits = NoEdits>
std::u16string ApplyDictionary(std::u16string_view text, const ReplacementSet& dictionary,
                               std::u16string out = {}, Edits edits = {});

// Whole words (runs of IsWordUnit) with an entry in the word list become its
// reading: one fold and one hash look-up per word.
template <typename Edits = NoEdits>
std::u16string ApplyWordReadings(std::u16string_view text, const WorkingProfile& w,
                                 std::u16string out = {}, Edits edits = {});

// The whitespace between a listed preposition and the next word, or a word and
// a listed postposition, becomes the join mark.
template <typename Edits = NoEdits>
std::u16string JoinAdpositions(std::u16string_view text, const WorkingProfile& w,
                               std::u16string out = {}, Edits edits = {});

// Lone Latin letters and lone б, в, к, с are read by their letter readings,
// unless the Russian ones serve as one-letter adpositions.
template <typename Edits = NoEdits>
std::u16string ReadIsolatedLetters(std::u16string_view text, const WorkingProfile& w,
                                   const ReadingMap& letters, std::u16string out = {},
                                   Edits edits = {});

// All-capital whole words that cannot be read as a word, or that the acronym
// list spells, become their letter names set apart by spaces.
template <typename Edits = NoEdits>
std::u16string SpellAcronyms(std::u16string_view text, const WorkingProfile& w,
                             std::u16string out = {}, Edits edits = {});

// Words of two or more consonants only are spelled letter by letter.
template <typename Edits = NoEdits>
std::u16string SpellConsonantWords(std::u16string_view text, const WorkingProfile& w,
                                   const ReadingMap& letters, std::u16string out = {},
                                   Edits edits = {});

// A '.' or ',' before a digit (after a digit, a space or the start) is written
// as the chosen word set off by spaces.
template <typename Edits = NoEdits>
std::u16string ReadDecimalPoints(std::u16string_view text, std::u16string_view decimal_point,
                                 std::u16string out = {}, Edits edits = {});

// Symbols with a text-symbol entry are read, set off by spaces, unless they
// belong to a web address, a number, a stress-marked or a hyphenated word.
template <typename Edits = NoEdits>
std::u16string ApplyTextSymbolReadings(std::u16string_view text, const WorkingProfile& w,
                                       std::u16string out = {}, Edits edits = {});

// The late pass for lone Latin letters.
template <typename Edits = NoEdits>
std::u16string ReadIsolatedLatinLetters(std::u16string_view text, const ReadingMap& letters,
                                        std::u16string out = {}, Edits edits = {});

// Latin text rewritten by the pairs of the Latin list, longest keys first
// (the working profile's order).
template <typename Edits = NoEdits>
std::u16string TransliterateLatin(std::u16string_view text, const ReplacementSet& latin,
                                  std::u16string out = {}, Edits edits = {});

// Single-character mode: every character becomes an item of its own.
template <typename Edits = NoEdits>
std::u16string SpellCharacters(std::u16string_view text, const WorkingProfile& w,
                               const ReadingMap& letters, std::u16string out = {},
                               Edits edits = {});

// The first combining acute accent of a word becomes '+', later ones spaces.
template <typename Edits = NoEdits>
std::u16string ConvertStressMarks(std::u16string_view text, std::u16string out = {},
                                  Edits edits = {});

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_STAGES_STAGES_H_
