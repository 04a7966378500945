// What a preparation call reads of a Profile, compiled once: the options, the
// lists the pipeline normalises, and every lookup the stages share. Compiling
// costs time in the size of the profile; a compiled profile serves any number
// of calls while the profile stays unchanged and the process's locale gives
// the same answers (Current()).
//
// A compiled profile holds copies of everything it reads, so it stays valid
// whatever later happens to the Profile it was compiled from.
#ifndef TARNWICK_HELPER_PROFILE_WORKING_PROFILE_H_
#define TARNWICK_HELPER_PROFILE_WORKING_PROFILE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "profile/adposition_letters.h"
#include "profile/entry_index.h"
#include "profile/letter_readings.h"
#include "profile/locale_fingerprint.h"
#include "replacement/replacement_set.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {

// The first per-character entry for each code unit.
using CharacterIndex = std::unordered_map<char16_t, UnicodeEntry>;

// Readings of whole words by their folded form.
using WordReadings = std::unordered_map<std::u16string, std::u16string>;

// Whether a listed all-capital word is spelled (true) or read (false).
using AcronymRules = std::unordered_map<std::u16string, bool>;

// A reading and the index of the list entry it comes from.
struct IndexedReading {
  std::u16string reading;
  std::uint32_t index;
};
using IndexedReadings = std::unordered_map<std::u16string, IndexedReading>;

// A currency's forms after a number, and the index of its entry.
struct CurrencyForms {
  std::u16string one;
  std::u16string few;
  std::u16string many;
  std::uint32_t index;
};
using CurrencyIndex = std::unordered_map<char16_t, CurrencyForms>;

struct WorkingProfile {
  explicit WorkingProfile(const Profile& profile);
  // The word sets point into this record's own lists.
  WorkingProfile(const WorkingProfile&) = delete;
  WorkingProfile& operator=(const WorkingProfile&) = delete;

  // Whether the process's locale still folds and classifies as it did when
  // this was compiled.
  bool Current() const { return locale.Holds(); }

  // The first per-character entry for a unit, or null.
  const UnicodeEntry* CharacterEntry(char16_t unit) const;

  // What the Latin list makes of a Latin letter on its own.
  const std::u16string& TransliteratedLetter(char16_t latin_letter) const {
    return latin_letters[latin_letter <= u'Z' ? latin_letter - u'A' : 26 + (latin_letter - u'a')];
  }

  std::uint32_t spell_consonant_words;
  bool dictionary_first;
  bool use_dictionary;
  bool read_text_symbols;
  bool join_prepositions_to_numbers;
  bool join_postpositions_to_numbers;
  std::u16string decimal_point;
  bool spell_acronyms;

  std::vector<std::u16string> prepositions;   // trimmed, lowered, none empty
  std::vector<std::u16string> postpositions;  // trimmed, lowered, none empty
  std::vector<TextPair> single_latin;         // with the default letter readings

  std::unordered_set<std::u16string_view> preposition_words;
  std::unordered_set<std::u16string_view> postposition_words;
  OneLetterAdpositions adposition_letters;
  ReadingMap letters;                            // the letter map, from single_latin
  ReadingMap symbols;                            // readings of the text symbols
  CharacterIndex characters;                     // the unicode list, first entry per unit
  ReplacementSet dictionary;                     // in list order
  ReplacementSet latin;                          // longest keys first
  std::array<std::u16string, 52> latin_letters;  // A..Z, a..z, transliterated
  WordReadings words;                            // folded whole words, first entry each
  std::size_t longest_word;                      // in units; no longer word is looked up
  AcronymRules acronyms;                         // all-capital words: true spells
  bool read_english;
  bool split_code_names;
  bool read_dotted_numbers;
  IndexedReadings file_extensions;               // folded extensions, first entry each
  std::size_t longest_extension;
  CurrencyIndex currencies;                      // by sign, first entry each
  IndexedReadings year_prepositions;             // folded prepositions, first entry each
  std::size_t longest_year_preposition;
  // The lists as the profile has them, for explanations.
  std::vector<TextPair> file_extension_list;
  std::vector<CurrencyEntry> currency_list;
  std::vector<TextPair> year_preposition_list;
  EntryIndex entries;                            // for explanations

  LocaleFingerprint locale;
};

}  // namespace tarnwick_helper

#endif  // TARNWICK_HELPER_PROFILE_WORKING_PROFILE_H_
