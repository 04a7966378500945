// What a whole-word entry may hold: the keys of the word list and of the
// acronym list, as the add functions, the document loader and compiling
// decide them alike.
//
//   IsWordKey, IsAcronymWord, IsCapitalLetter, CapitalScript
#ifndef TARNWICK_HELPER_WHOLE_WORDS_H_
#define TARNWICK_HELPER_WHOLE_WORDS_H_

#include <string_view>

namespace tarnwick_helper {

enum class Script { kNone, kLatin, kRussian };

// The script of a capital Latin or Russian letter; kNone for anything else.
Script CapitalScript(char16_t c);

// A word-list key: one or more Latin or Russian letters and ASCII digits.
bool IsWordKey(std::u16string_view word);

// An acronym-list key: two or more capitals, all Latin or all Russian.
bool IsAcronymWord(std::u16string_view word);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_WHOLE_WORDS_H_
