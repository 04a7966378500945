/*
 * Finds which entry of a profile's lists accounts for a character or word, and answers with a
 * Cause that names the list and the entry's index, or with a plain Rule::kEntry cause when there
 * is no match. The constructor builds a hash map per list, and the look-ups only read them, so the
 * indexes refer to the lists as they stood at construction. Each map has its own folding and its
 * own choice among duplicates. Arrays of words kept beside the maps, in list order, turn a Cause
 * back into text. EditRecorder passes its look-ups on to this index.
 */
#include "profile/entry_index.h"

#include "text/text_primitives.h"

namespace tarnwick_helper {

namespace {

// As BuildReadingMap keys them: trimmed, folded, one unit; the last wins.
std::unordered_map<char16_t, std::uint32_t> IndexReadings(const std::vector<TextPair>& list) {
  std::unordered_map<char16_t, std::uint32_t> index;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::u16string key = LowerText(TrimText(list[i].key));
    // Plain assignment lets a later entry replace an earlier one: with "A" at 0 and " a " at 3,
    // the key 'a' ends at 3. Keys that are not one unit after trimming are left out.
    if (key.size() == 1) index[key[0]] = static_cast<std::uint32_t>(i);
  }
  return index;
}

// As the working profile keeps them: trimmed and folded; the first wins.
std::unordered_map<std::u16string, std::uint32_t> IndexWords(
    const std::vector<std::u16string>& words) {
  std::unordered_map<std::u16string, std::uint32_t> index;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // try_emplace leaves an existing key alone, which is what keeps the first of several equal
    // words.
    index.try_emplace(LowerText(TrimText(words[i])), static_cast<std::uint32_t>(i));
  }
  return index;
}

// As the working profile keys the word and acronym lists: the first wins.
std::unordered_map<std::u16string, std::uint32_t> IndexKeys(const std::vector<std::u16string>& keys) {
  std::unordered_map<std::u16string, std::uint32_t> index;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Keys are compared exactly as given, so any folding has to be done by the caller.
    index.try_emplace(keys[i], static_cast<std::uint32_t>(i));
  }
  return index;
}

// Folds case but does not trim, unlike FoldWords, so " ab" and "ab" stay different keys. Key i
// belongs to pair i.
std::vector<std::u16string> FoldedKeys(const std::vector<TextPair>& pairs) {
  std::vector<std::u16string> keys;
  keys.reserve(pairs.size());
  for (const TextPair& pair : pairs) keys.push_back(LowerText(pair.key));
  return keys;
}

// Neither folded nor trimmed, so acronyms are matched with their case.
std::vector<std::u16string> AcronymWords(const std::vector<AcronymRule>& rules) {
  std::vector<std::u16string> words;
  words.reserve(rules.size());
  for (const AcronymRule& rule : rules) words.push_back(rule.word);
  return words;
}

// Keeps one result per word, blanks and repeats included, so that an index found through
// IndexWords points at the same word here.
std::vector<std::u16string> FoldWords(const std::vector<std::u16string>& words) {
  std::vector<std::u16string> folded;
  folded.reserve(words.size());
  for (const std::u16string& word : words) folded.push_back(LowerText(TrimText(word)));
  return folded;
}

std::unordered_map<char16_t, std::uint32_t> IndexCharacters(
    const std::vector<UnicodeEntry>& entries) {
  std::unordered_map<char16_t, std::uint32_t> index;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Without this test the cast would wrap a large code onto another character: 0x10041 would be
    // filed under 0x0041. The first entry for a code wins.
    if (entries[i].code <= 0xFFFF) {
      index.try_emplace(static_cast<char16_t>(entries[i].code), static_cast<std::uint32_t>(i));
    }
  }
  return index;
}

Cause Found(const std::unordered_map<char16_t, std::uint32_t>& index, char16_t c, CauseList list) {
  const auto found = index.find(c);
  return found == index.end() ? Cause::Of(Rule::kEntry) : Cause::Entry(list, found->second, c);
}

Cause FoundWord(const std::unordered_map<std::u16string, std::uint32_t>& index,
                std::u16string_view folded, CauseList list) {
  const auto found = index.find(std::u16string(folded));
  return found == index.end() ? Cause::Of(Rule::kEntry) : Cause::Entry(list, found->second);
}

}  // namespace

// `letters` must begin with the entries of profile.single_latin, because Letter() takes a position
// below own_letters_ as an index into that list and any later position as a default reading.
EntryIndex::EntryIndex(const Profile& profile, const std::vector<TextPair>& letters)
    : letters_(IndexReadings(letters)),
      symbols_(IndexReadings(profile.text_symbols)),
      characters_(IndexCharacters(profile.unicode)),
      prepositions_(IndexWords(profile.prepositions)),
      postpositions_(IndexWords(profile.postpositions)),
      preposition_words_(FoldWords(profile.prepositions)),
      postposition_words_(FoldWords(profile.postpositions)),
      words_(IndexKeys(FoldedKeys(profile.words))),
      word_keys_(FoldedKeys(profile.words)),
      acronyms_(IndexKeys(AcronymWords(profile.acronyms))),
      acronym_words_(AcronymWords(profile.acronyms)),
      own_letters_(profile.single_latin.size()) {}

Cause EntryIndex::Letter(char16_t c) const {
  const auto found = letters_.find(LowerChar(c));
  if (found == letters_.end()) return Cause::Of(Rule::kEntry);
  // With two entries of the profile's own, positions 0 and 1 are reported as entries and position
  // 2 onwards as default readings.
  if (found->second >= own_letters_) return Cause::Of(Rule::kDefaultLetterReading);
  return Cause::Entry(CauseList::kSingleLatin, found->second, LowerChar(c));
}

Cause EntryIndex::Symbol(char16_t c) const {
  return Found(symbols_, LowerChar(c), CauseList::kTextSymbols);
}

// The character is looked up unfolded, since this map is keyed by the code itself; 'A' and 'a' can
// have separate entries.
Cause EntryIndex::Character(char16_t c) const { return Found(characters_, c, CauseList::kUnicode); }

// The text must arrive trimmed and folded as the map's keys are, because nothing is normalised
// here.
Cause EntryIndex::Preposition(std::u16string_view folded) const {
  return FoundWord(prepositions_, folded, CauseList::kPrepositions);
}

Cause EntryIndex::Word(std::u16string_view folded) const {
  return FoundWord(words_, folded, CauseList::kWords);
}

Cause EntryIndex::Acronym(std::u16string_view word) const {
  return FoundWord(acronyms_, word, CauseList::kAcronyms);
}

// The index is used unchecked, so the cause must be one that this object's word look-ups found.
// Any list not named in the switch is read as the words list. The returned reference lasts only as
// long as this object.
const std::u16string& EntryIndex::Word(const Cause& cause) const {
  switch (cause.list) {
    case CauseList::kPrepositions:
      return preposition_words_[cause.index];
    case CauseList::kPostpositions:
      return postposition_words_[cause.index];
    case CauseList::kAcronyms:
      return acronym_words_[cause.index];
    default:
      return word_keys_[cause.index];
  }
}

Cause EntryIndex::Postposition(std::u16string_view folded) const {
  return FoundWord(postpositions_, folded, CauseList::kPostpositions);
}

// The recorder's look-ups are defined here, beside the index they ask, so
// that edits/edits.h needs nothing of the profile but the index's name.
Cause EditRecorder::Letter(char16_t c) const { return entries_->Letter(c); }
Cause EditRecorder::Symbol(char16_t c) const { return entries_->Symbol(c); }
Cause EditRecorder::Character(char16_t c) const { return entries_->Character(c); }
Cause EditRecorder::Preposition(std::u16string_view folded) const {
  return entries_->Preposition(folded);
}
Cause EditRecorder::Postposition(std::u16string_view folded) const {
  return entries_->Postposition(folded);
}
Cause EditRecorder::Word(std::u16string_view folded) const { return entries_->Word(folded); }
Cause EditRecorder::Acronym(std::u16string_view word) const { return entries_->Acronym(word); }

}  // namespace tarnwick_helper
