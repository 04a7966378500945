/*
 * Turns a Profile into the lookup tables a preparation reads, all built in the constructor's
 * initialiser list. Helper functions each filter, fold or sort one kind of list, and the hash
 * tables are filled with try_emplace, so the first entry for a key stays. Later members are built
 * from earlier ones: the normalised word lists feed the word sets, and the Latin replacements feed
 * the letter table. A fingerprint of the folded texts is taken last, and Current() checks it to
 * tell whether the tables still fit the locale.
 */
#include "profile/working_profile.h"

#include <algorithm>

#include "profile/whole_words.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

std::vector<std::u16string> NormalizeWords(const std::vector<std::u16string>& words) {
  std::vector<std::u16string> result;
  result.reserve(words.size());
  for (const auto& word : words) {
    std::u16string folded = LowerText(TrimText(word));
    // Tested after trimming, so a word of nothing but blanks is dropped as well as an empty one.
    if (!folded.empty()) result.push_back(std::move(folded));
  }
  return result;
}

// The views borrow the characters of `words`, so that vector must outlive the set and stay
// unchanged. Repeated words collapse into one element.
std::unordered_set<std::u16string_view> WordSet(const std::vector<std::u16string>& words) {
  return std::unordered_set<std::u16string_view>(words.begin(), words.end());
}

// The list is taken by value, so the defaults go into a copy and the caller's profile stays as it
// was.
std::vector<TextPair> WithDefaultLetterReadings(std::vector<TextPair> list) {
  for (const LetterReading& d : kDefaultLetterReadings) {
    AddDefaultLetterReading(list, d.letter, d.reading);
  }
  return list;
}

// Codes beyond one unit can never match a unit of the text and are left out.
CharacterIndex IndexFirstEntries(const std::vector<UnicodeEntry>& entries) {
  CharacterIndex index;
  index.reserve(entries.size());
  for (const auto& entry : entries) {
    // The range test must come before the cast: 0x10041 would be cut to 0x0041 and take the place
    // of 'A'.
    if (entry.code <= 0xFFFF) index.try_emplace(static_cast<char16_t>(entry.code), entry);
  }
  return index;
}

// Longest keys first so that 'sh' wins over 's' and 'h'; equal lengths keep
// the list order.
std::vector<const TextPair*> LongestKeysFirst(const std::vector<TextPair>& latin) {
  std::vector<const TextPair*> order;
  order.reserve(latin.size());
  // These pointers refer to the elements of `latin`, so they hold only while that vector is
  // neither changed nor destroyed.
  for (const TextPair& pair : latin) order.push_back(&pair);
  std::stable_sort(order.begin(), order.end(), [](const TextPair* a, const TextPair* b) {
    return a->key.size() > b->key.size();
  });
  return order;
}

// Slots 0 to 25 hold A..Z and 26 to 51 hold a..z, the layout TransliteratedLetter computes: 'c' is
// at 26 + 2 = 28. Change both together.
std::array<std::u16string, 52> TransliterateLetters(const ReplacementSet& latin) {
  std::array<std::u16string, 52> letters;
  for (char16_t i = 0; i < 26; ++i) {
    letters[i] = latin.Apply(std::u16string(1, static_cast<char16_t>(u'A' + i)));
    letters[26 + i] = latin.Apply(std::u16string(1, static_cast<char16_t>(u'a' + i)));
  }
  return letters;
}

// Keys of Latin and Russian letters and digits fold by fixed rules, so this
// table never depends on the locale. Other keys could never match a whole
// word and are left out.
WordReadings IndexWords(const std::vector<TextPair>& words) {
  WordReadings index;
  index.reserve(words.size());
  for (const TextPair& pair : words) {
    // Keys that differ only in case share a slot: after "Cat", an entry "CAT" also folds to "cat"
    // and its reading is not stored.
    if (IsWordKey(pair.key)) index.try_emplace(LowerText(pair.key), pair.value);
  }
  return index;
}

// Counts UTF-16 units of the stored keys, and gives 0 for an empty map.
template <typename Map>
std::size_t LongestKey(const Map& map) {
  std::size_t longest = 0;
  for (const auto& entry : map) longest = std::max(longest, entry.first.size());
  return longest;
}

// Entries keyed by a folded word of letters and digits, the first one for
// each key; others could never match.
IndexedReadings IndexFolded(const std::vector<TextPair>& list) {
  IndexedReadings index;
  index.reserve(list.size());
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    if (IsWordKey(list[i].key)) {
      // The index is the position in the full list, counting skipped entries: if entry 0 is
      // refused, entry 1 is still stored with index 1. It therefore fits the list copies kept for
      // explanations.
      index.try_emplace(LowerText(list[i].key), IndexedReading{list[i].value, i});
    }
  }
  return index;
}

CurrencyIndex IndexCurrencies(const std::vector<CurrencyEntry>& list) {
  CurrencyIndex index;
  index.reserve(list.size());
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    const CurrencyEntry& entry = list[i];
    // An empty sign has no sign[0] to read, and a longer one cannot be a key of one unit.
    if (entry.sign.size() == 1) {
      index.try_emplace(entry.sign[0], CurrencyForms{entry.one, entry.few, entry.many, i});
    }
  }
  return index;
}

AcronymRules IndexAcronyms(const std::vector<AcronymRule>& rules) {
  AcronymRules index;
  index.reserve(rules.size());
  for (const AcronymRule& rule : rules) {
    // The word is stored unfolded, since the test has just proved it to be all capitals.
    if (IsAcronymWord(rule.word)) index.try_emplace(rule.word, rule.spell);
  }
  return index;
}

// Every text that compiling folds or trims.
LocaleFingerprint FingerprintOf(const Profile& profile) {
  // The word, extension and year-preposition lists are absent because their keys fold by fixed
  // rules. A list newly folded through the locale must be added here, or Current() could stay true
  // after its folding changed.
  LocaleFingerprint fingerprint;
  for (const auto* words : {&profile.prepositions, &profile.postpositions}) {
    for (const std::u16string& word : *words) fingerprint.Add(word);
  }
  for (const auto* pairs :
       {&profile.single_latin, &profile.text_symbols, &profile.dictionary, &profile.latin}) {
    for (const TextPair& pair : *pairs) {
      fingerprint.Add(pair.key);
      fingerprint.Add(pair.value);
    }
  }
  fingerprint.Seal();
  return fingerprint;
}

}  // namespace

// Members are initialised in the order the header declares them, whatever the order written here.
// Moving `prepositions` below `preposition_words`, or `latin` below `latin_letters`, would make an
// initialiser read a member not yet constructed.
WorkingProfile::WorkingProfile(const Profile& profile)
    : spell_consonant_words(profile.spell_consonant_words),
      dictionary_first(profile.dictionary_first),
      use_dictionary(profile.use_dictionary),
      read_text_symbols(profile.read_text_symbols),
      join_prepositions_to_numbers(profile.join_prepositions_to_numbers),
      join_postpositions_to_numbers(profile.join_postpositions_to_numbers),
      decimal_point(profile.decimal_point),
      spell_acronyms(profile.spell_acronyms),
      prepositions(NormalizeWords(profile.prepositions)),
      postpositions(NormalizeWords(profile.postpositions)),
      single_latin(WithDefaultLetterReadings(profile.single_latin)),
      preposition_words(WordSet(prepositions)),
      postposition_words(WordSet(postpositions)),
      adposition_letters(prepositions, postpositions, join_prepositions_to_numbers,
                         join_postpositions_to_numbers),
      letters(BuildReadingMap(single_latin)),
      symbols(BuildReadingMap(profile.text_symbols)),
      characters(IndexFirstEntries(profile.unicode)),
      dictionary(profile.dictionary),
      latin(LongestKeysFirst(profile.latin), profile.latin.data()),
      latin_letters(TransliterateLetters(latin)),
      words(IndexWords(profile.words)),
      longest_word(LongestKey(words)),
      acronyms(IndexAcronyms(profile.acronyms)),
      read_english(profile.read_english),
      split_code_names(profile.split_code_names),
      read_dotted_numbers(profile.read_dotted_numbers),
      file_extensions(IndexFolded(profile.file_extensions)),
      longest_extension(LongestKey(file_extensions)),
      currencies(IndexCurrencies(profile.currencies)),
      year_prepositions(IndexFolded(profile.year_prepositions)),
      longest_year_preposition(LongestKey(year_prepositions)),
      file_extension_list(profile.file_extensions),
      currency_list(profile.currencies),
      year_preposition_list(profile.year_prepositions),
      entries(profile, single_latin),
      locale(FingerprintOf(profile)) {}

// The pointer leads into `characters`, so it is valid only as long as this record lives.
const UnicodeEntry* WorkingProfile::CharacterEntry(char16_t unit) const {
  const auto found = characters.find(unit);
  return found == characters.end() ? nullptr : &found->second;
}

}  // namespace tarnwick_helper
