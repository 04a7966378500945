// What a profile of the C interface holds now: a copy, taken between two
// changes, for tests that look inside the record, and whether two such
// copies hold the same settings and entries in the same order.
#ifndef TARNWICK_TESTS_PROFILE_CONTENTS_H_
#define TARNWICK_TESTS_PROFILE_CONTENTS_H_

#include <cstddef>
#include <vector>

#include "c_api/c_profile.h"
#include "tarnwick_helper.h"

namespace tarnwick_testing {

// The lambda's return type is deduced as a plain Profile, so the copy is made inside the callback
// and no reference into the record leaves Inspect. The caller owns the result, and later changes
// to the profile do not show in it. The pointer must not be null, since it is followed unchecked.
inline tarnwick_helper::Profile Contents(const tarnwick_helper_profile* profile) {
  return profile->shared.Inspect([](const tarnwick_helper::Profile& p) { return p; });
}

// Compares position by position, so order and repeats count: the same two pairs swapped are a
// difference. Keys are compared exactly, without folding case.
inline bool SamePairs(const std::vector<tarnwick_helper::TextPair>& a,
                      const std::vector<tarnwick_helper::TextPair>& b) {
  // Equal sizes must be settled first: the loop runs to the size of a and indexes b with the same
  // i.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].value != b[i].value) return false;
  }
  return true;
}

inline bool SameAcronyms(const std::vector<tarnwick_helper::AcronymRule>& a,
                         const std::vector<tarnwick_helper::AcronymRule>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].word != b[i].word || a[i].spell != b[i].spell) return false;
  }
  return true;
}

inline bool SameCurrencies(const std::vector<tarnwick_helper::CurrencyEntry>& a,
                           const std::vector<tarnwick_helper::CurrencyEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].sign != b[i].sign || a[i].one != b[i].one || a[i].few != b[i].few ||
        a[i].many != b[i].many) {
      return false;
    }
  }
  return true;
}

// Written out field by field, so a field added to Profile has to be added here too, or two
// profiles that differ only in it would pass as the same. Lists of structures go through the
// helpers above or the loop below, while plain settings and lists of strings use their own
// equality.
inline bool SameProfile(const tarnwick_helper::Profile& a, const tarnwick_helper::Profile& b) {
  if (a.unicode.size() != b.unicode.size()) return false;
  // The three members are compared here because no helper covers this list. As in the helpers, an
  // entry that moved makes the profiles differ.
  for (std::size_t i = 0; i < a.unicode.size(); ++i) {
    if (a.unicode[i].code != b.unicode[i].code || a.unicode[i].in_word != b.unicode[i].in_word ||
        a.unicode[i].alone != b.unicode[i].alone) {
      return false;
    }
  }
  return a.spell_consonant_words == b.spell_consonant_words &&
         a.dictionary_first == b.dictionary_first && a.use_dictionary == b.use_dictionary &&
         a.read_text_symbols == b.read_text_symbols &&
         a.join_prepositions_to_numbers == b.join_prepositions_to_numbers &&
         a.join_postpositions_to_numbers == b.join_postpositions_to_numbers &&
         a.decimal_point == b.decimal_point && a.prepositions == b.prepositions &&
         a.postpositions == b.postpositions && SamePairs(a.dictionary, b.dictionary) &&
         SamePairs(a.latin, b.latin) && SamePairs(a.single_latin, b.single_latin) &&
         SamePairs(a.text_symbols, b.text_symbols) && a.spell_acronyms == b.spell_acronyms &&
         SamePairs(a.words, b.words) && SameAcronyms(a.acronyms, b.acronyms) &&
         a.read_english == b.read_english && a.split_code_names == b.split_code_names &&
         a.read_dotted_numbers == b.read_dotted_numbers &&
         SamePairs(a.file_extensions, b.file_extensions) &&
         SameCurrencies(a.currencies, b.currencies) &&
         SamePairs(a.year_prepositions, b.year_prepositions);
}

}  // namespace tarnwick_testing

#endif  // TARNWICK_TESTS_PROFILE_CONTENTS_H_
