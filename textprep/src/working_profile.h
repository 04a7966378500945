// The per-call view of a Profile that the preparation stages read, and the
// lookups several stages share: the letter map and the consonant names.
#ifndef TARNWICK_HELPER_WORKING_PROFILE_H_
#define TARNWICK_HELPER_WORKING_PROFILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tarnwick_helper.h"

namespace tarnwick_helper {

// Ties a listed preposition or postposition to its neighbour.
constexpr char16_t kJoinMark = 0xE000;

// What a preparation call works with. The lists the call normalises are its
// own copies; everything else is read from the caller's profile, which no
// stage changes, so the large lists (dictionary, unicode, latin) are never
// copied.
struct WorkingProfile {
  const Profile& profile;
  std::vector<std::u16string> prepositions;   // trimmed, lowered, none empty
  std::vector<std::u16string> postpositions;  // trimmed, lowered, none empty
  std::vector<TextPair> single_latin;         // with the default letter readings
};

WorkingProfile MakeWorkingProfile(const Profile& profile);

// Appends (key, value) unless the list holds a key with the same fold.
void AddDefaultLetterReading(std::vector<TextPair>& list, std::u16string_view key,
                             std::u16string_view value);

// Readings of single characters by their folded unit. Keys are trimmed and
// folded; only one-unit keys can ever be looked up, so only those are kept.
// The readings point into the list the map was built from, which must
// outlive the map.
using ReadingMap = std::unordered_map<char16_t, std::u16string_view>;

ReadingMap BuildReadingMap(const std::vector<TextPair>& list);

// The reading stored for LowerChar(c), if any (an empty reading is a reading).
std::optional<std::u16string_view> FindCharReading(const ReadingMap& map, char16_t c);

// The spoken name of a Russian consonant, in either case.
std::optional<std::u16string_view> ConsonantName(char16_t c);

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_WORKING_PROFILE_H_
