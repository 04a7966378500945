/*
 * Builds and queries the map from a single character to its reading, and names Russian letters.
 * AddDefaultLetterReading extends a pair list, which BuildReadingMap can then turn into a map
 * keyed by folded units; FindCharReading folds its argument the same way, so both cases of a
 * letter meet one entry. The naming functions use fixed tables instead and never consult the map.
 */
#include "profile/letter_readings.h"

#include <algorithm>
#include <string>

#include "text/text_primitives.h"

namespace tarnwick_helper {

ReadingMap BuildReadingMap(const std::vector<TextPair>& list) {
  ReadingMap map;
  for (const auto& pair : list) {
    const std::u16string key = LowerText(TrimText(pair.key));
    // Assignment, not insertion, lets a later pair override: "К" read as "ка" and then " к " read
    // as "кэ" leave к with "кэ". Empty and longer keys are dropped here.
    if (key.size() == 1) map[key[0]] = pair.value;  // the last entry wins
  }
  return map;
}

std::optional<std::u16string_view> FindCharReading(const ReadingMap& map, char16_t c) {
  const auto it = map.find(LowerChar(c));
  if (it == map.end()) return std::nullopt;
  // The view points into the map's own string, so it must not outlive the map or a change to that
  // entry.
  return it->second;
}

bool HasDefaultLetterReading(char16_t c) {
  const char16_t folded = LowerChar(c);
  return std::any_of(std::begin(kDefaultLetterReadings), std::end(kDefaultLetterReadings),
                     [&](const LetterReading& d) { return d.letter[0] == folded; });
}

void AddDefaultLetterReading(std::vector<TextPair>& list, std::u16string_view key,
                             std::u16string_view value) {
  const std::u16string folded = LowerText(std::u16string(key));
  const bool present = std::any_of(list.begin(), list.end(), [&](const TextPair& pair) {
    // The length test comes first, so only keys as long as the new one are folded. The value is
    // not looked at: an entry with an empty reading still keeps the default out.
    return pair.key.size() == folded.size() && LowerText(pair.key) == folded;
  });
  if (!present) list.push_back(TextPair{std::u16string(key), std::u16string(value)});
}

std::optional<std::u16string_view> ConsonantName(char16_t c) {
  switch (LowerChar(c)) {
    case u'б':
      return u"бэ";
    case u'в':
      return u"вэ";
    case u'г':
      return u"гэ";
    case u'д':
      return u"дэ";
    case u'ж':
      return u"жэ";
    case u'з':
      return u"зэ";
    case u'к':
      return u"ка";
    case u'л':
      return u"эл";
    case u'м':
      return u"эм";
    case u'н':
      return u"эн";
    case u'п':
      return u"пэ";
    case u'р':
      return u"эр";
    case u'с':
      return u"эс";
    case u'т':
      return u"тэ";
    case u'ф':
      return u"эф";
    case u'х':
      return u"ха";
    case u'ц':
      return u"цэ";
    case u'ч':
      return u"че";
    case u'ш':
      return u"ша";
    case u'щ':
      return u"ща";
    default:
      return std::nullopt;
  }
}

std::optional<std::u16string_view> RussianLetterName(char16_t c) {
  // Consonants are answered first, so the switch below needs only the vowels, й and the two signs;
  // й is not among ConsonantName's cases.
  if (const auto name = ConsonantName(c)) return name;
  switch (LowerChar(c)) {
    case u'а':
      return u"а";
    case u'е':
      return u"е";
    case u'ё':
      return u"ё";
    case u'и':
      return u"и";
    case u'й':
      return u"и краткое";
    case u'о':
      return u"о";
    case u'у':
      return u"у";
    case u'ъ':
      return u"твёрдый знак";
    case u'ы':
      return u"ы";
    case u'ь':
      return u"мягкий знак";
    case u'э':
      return u"э";
    case u'ю':
      return u"ю";
    case u'я':
      return u"я";
    default:
      return std::nullopt;
  }
}

}  // namespace tarnwick_helper
