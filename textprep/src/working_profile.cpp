/*
 * Builds the pipeline's view of a profile: the two word lists are normalised and the letter
 * readings completed with defaults in lists of its own, while the other lists stay references into
 * the caller's profile.
 */
#include "working_profile.h"

#include "letter_readings.h"
#include "text_primitives.h"

namespace tarnwick_helper {

namespace {

std::vector<std::u16string> NormalizeWords(const std::vector<std::u16string>& words) {
  std::vector<std::u16string> result;
  result.reserve(words.size());
  for (const auto& word : words) {
    // Trimming and folding come before the empty check, so an entry of spaces alone is dropped;
    // duplicates and order are kept.
    std::u16string folded = LowerText(TrimText(word));
    if (!folded.empty()) result.push_back(std::move(folded));
  }
  return result;
}

// The list comes by value, so the defaults are added to a copy and the profile keeps its own.
std::vector<TextPair> WithDefaultLetterReadings(std::vector<TextPair> list) {
  for (const LetterReading& d : kDefaultLetterReadings) {
    AddDefaultLetterReading(list, d.letter, d.reading);
  }
  return list;
}

}  // namespace

WorkingProfile::WorkingProfile(const Profile& profile)
    : spell_consonant_words(profile.spell_consonant_words),
      dictionary_first(profile.dictionary_first),
      use_dictionary(profile.use_dictionary),
      read_text_symbols(profile.read_text_symbols),
      join_prepositions_to_numbers(profile.join_prepositions_to_numbers),
      join_postpositions_to_numbers(profile.join_postpositions_to_numbers),
      decimal_point(profile.decimal_point),
      prepositions(NormalizeWords(profile.prepositions)),
      postpositions(NormalizeWords(profile.postpositions)),
      dictionary(profile.dictionary),
      unicode(profile.unicode),
      latin(profile.latin),
      single_latin(WithDefaultLetterReadings(profile.single_latin)),
      text_symbols(profile.text_symbols) {}

}  // namespace tarnwick_helper
