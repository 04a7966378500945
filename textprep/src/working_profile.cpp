#include "working_profile.h"

#include <algorithm>

#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

std::vector<std::u16string> NormalizeWords(const std::vector<std::u16string>& words) {
  std::vector<std::u16string> result;
  result.reserve(words.size());
  for (const auto& word : words) {
    std::u16string folded = LowerText(TrimText(word));
    if (!folded.empty()) result.push_back(std::move(folded));
  }
  return result;
}

}  // namespace

WorkingProfile MakeWorkingProfile(const Profile& profile) {
  WorkingProfile w{profile, NormalizeWords(profile.prepositions),
                   NormalizeWords(profile.postpositions), profile.single_latin};
  AddDefaultLetterReading(w.single_latin, u"б", u"бэ");
  AddDefaultLetterReading(w.single_latin, u"в", u"вэ");
  AddDefaultLetterReading(w.single_latin, u"к", u"ка");
  AddDefaultLetterReading(w.single_latin, u"с", u"эс");
  return w;
}

void AddDefaultLetterReading(std::vector<TextPair>& list, std::u16string_view key,
                             std::u16string_view value) {
  const std::u16string folded = LowerText(std::u16string(key));
  const bool present = std::any_of(list.begin(), list.end(), [&](const TextPair& pair) {
    return pair.key.size() == folded.size() && LowerText(pair.key) == folded;
  });
  if (!present) list.push_back(TextPair{std::u16string(key), std::u16string(value)});
}

ReadingMap BuildReadingMap(const std::vector<TextPair>& list) {
  ReadingMap map;
  for (const auto& pair : list) {
    const std::u16string key = LowerText(TrimText(pair.key));
    if (key.size() == 1) map[key[0]] = pair.value;  // the last entry wins
  }
  return map;
}

std::optional<std::u16string_view> FindCharReading(const ReadingMap& map, char16_t c) {
  const auto it = map.find(LowerChar(c));
  if (it == map.end()) return std::nullopt;
  return it->second;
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

}  // namespace tarnwick_helper
