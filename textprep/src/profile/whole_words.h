// What an entry matched against the words or signs of a text may hold: the
// keys of the word, acronym, file-extension and year-preposition lists and
// the signs of the currency list, as the add functions, the document loader
// and compiling decide them alike.
//
//   IsWordKey, IsAcronymWord, IsExtensionKey, IsLetterWord, IsCurrencySign,
//   CapitalScript
#ifndef TARNWICK_HELPER_PROFILE_WHOLE_WORDS_H_
#define TARNWICK_HELPER_PROFILE_WHOLE_WORDS_H_

#include <string_view>

namespace tarnwick_helper {

enum class Script { kNone, kLatin, kRussian };

// The script of a capital Latin or Russian letter; kNone for anything else.
Script CapitalScript(char16_t c);

// A word-list key: one or more Latin or Russian letters and ASCII digits.
bool IsWordKey(std::u16string_view word);

// An acronym-list key: two or more capitals, all Latin or all Russian.
bool IsAcronymWord(std::u16string_view word);

// A file-extension key: one or more Latin letters and ASCII digits.
bool IsExtensionKey(std::u16string_view extension);

// A year-preposition key: one or more Latin or Russian letters.
bool IsLetterWord(std::u16string_view word);

// A currency sign: one UTF-16 unit that is neither a Latin or Russian
// letter, an ASCII digit nor white space (Unicode's White_Space, fixed so
// that what is stored never depends on the locale).
bool IsCurrencySign(std::u16string_view sign);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_WHOLE_WORDS_H_
