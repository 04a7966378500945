// Readings of single letters: the letter map built from a list of pairs, the
// default readings of б, в, к and с, and the names of the Russian consonants.
//
//   ReadingMap, BuildReadingMap, FindCharReading
//   kDefaultLetterReadings, HasDefaultLetterReading, AddDefaultLetterReading
//   ConsonantName, RussianLetterName
#ifndef TARNWICK_HELPER_PROFILE_LETTER_READINGS_H_
#define TARNWICK_HELPER_PROFILE_LETTER_READINGS_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tarnwick_helper.h"

namespace tarnwick_helper {

// Readings of single characters by their folded unit. Keys are trimmed and
// folded; only one-unit keys can ever be looked up, so only those are kept.
// The map holds its own copies of the readings.
using ReadingMap = std::unordered_map<char16_t, std::u16string>;

ReadingMap BuildReadingMap(const std::vector<TextPair>& list);

// The reading stored for LowerChar(c), if any (an empty reading is a reading).
std::optional<std::u16string_view> FindCharReading(const ReadingMap& map, char16_t c);

struct LetterReading {
  std::u16string_view letter;
  std::u16string_view reading;
};

// The readings the letter map always has, unless the profile gives its own.
inline constexpr LetterReading kDefaultLetterReadings[] = {
    {u"б", u"бэ"}, {u"в", u"вэ"}, {u"к", u"ка"}, {u"с", u"эс"}};

// Whether c is one of those letters, in either case.
bool HasDefaultLetterReading(char16_t c);

// Appends (key, value) unless the list holds a key with the same fold.
void AddDefaultLetterReading(std::vector<TextPair>& list, std::u16string_view key,
                             std::u16string_view value);

// The spoken name of a Russian consonant, in either case.
std::optional<std::u16string_view> ConsonantName(char16_t c);

// The spoken name of any letter of the Russian alphabet, in either case.
std::optional<std::u16string_view> RussianLetterName(char16_t c);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_LETTER_READINGS_H_
