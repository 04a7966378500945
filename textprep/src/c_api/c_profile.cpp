// C functions that fill a Profile. Each stores copies of what it is given,
// with only the checks below; all normalising happens when the profile is
// compiled, at the first preparation after a change.
// Each change is one change of the shared profile: serialised with the
// others, and seen whole or not at all by a preparation on another thread.
// An exception (out of memory) leaves the profile as it was and stays inside.
#include "c_api/c_profile.h"

#include "c_api/c_call.h"
#include "c_api/c_text.h"
#include "profile/whole_words.h"

using tarnwick_helper::AcronymRule;
using tarnwick_helper::CurrencyEntry;
using tarnwick_helper::Profile;
using tarnwick_helper::TextFromC;
using tarnwick_helper::TextPair;
using tarnwick_helper::UnicodeEntry;
using tarnwick_helper::ViewFromC;

namespace {

// Null and a text whose first unit is NUL count as the same. Only that first unit is read, so the
// cost does not depend on the length.
bool IsEmptyText(const tarnwick_helper_char* text) { return text == nullptr || text[0] == 0; }

// Every change of a profile goes through here. `change` gets the Profile to
// change and must leave it as it was when it throws.
template <typename Change>
void ChangeProfile(tarnwick_helper_profile* profile, const Change& change) {
  // This test has to come before `profile->shared` is reached. With it here, the setters and add
  // functions built on ChangeProfile can take a null profile and do nothing.
  if (profile == nullptr) return;
  tarnwick_helper::GuardedCall([&] { profile->shared.Apply(change); });
}

// `list` is a pointer to a member, so one body serves the key and value lists of Profile. Pairs
// are appended without looking for an equal key, so adding the same key twice leaves two entries
// in the order of the calls.
void AddPair(tarnwick_helper_profile* profile, std::vector<TextPair> Profile::*list,
             const tarnwick_helper_char* key, const tarnwick_helper_char* value) {
  // Only the key must have text. A null or empty value is stored as an empty string, and a key of
  // a single space passes.
  if (IsEmptyText(key)) return;
  // Both texts are copied into the new pair before push_back touches the list, so running out of
  // memory during a copy leaves the list as it was.
  ChangeProfile(profile, [&](Profile& p) {
    (p.*list).push_back(TextPair{TextFromC(key), TextFromC(value)});
  });
}

// Works like AddPair for lists of plain words: an empty word is ignored, a repeated one is
// appended again.
void AddWord(tarnwick_helper_profile* profile, std::vector<std::u16string> Profile::*list,
             const tarnwick_helper_char* word) {
  if (IsEmptyText(word)) return;
  ChangeProfile(profile, [&](Profile& p) { (p.*list).push_back(TextFromC(word)); });
}

// A nonzero `on` means true, so 2 and -1 both switch the flag on and read back as 1 through
// GetFlag.
void SetFlag(tarnwick_helper_profile* profile, bool Profile::*flag, int on) {
  ChangeProfile(profile, [&](Profile& p) { p.*flag = on != 0; });
}

// Gives 1 or 0 for the flag and -1 when there is no profile to ask. The same -1 is the fallback
// value handed to GuardedCall.
int GetFlag(const tarnwick_helper_profile* profile, bool Profile::*flag) {
  if (profile == nullptr) return -1;
  return tarnwick_helper::GuardedCall(-1, [&] {
    return profile->shared.Inspect([&](const Profile& p) { return p.*flag ? 1 : 0; });
  });
}

}  // namespace

extern "C" {

// The caller owns the record and ends it with tarnwick_helper_profile_destroy. The result can be
// null, which the functions below accept.
tarnwick_helper_profile* tarnwick_helper_profile_create(void) {
  // The record allocates its first profile too: either allocation may fail.
  return tarnwick_helper::GuardedCall(static_cast<tarnwick_helper_profile*>(nullptr),
                                      [] { return new tarnwick_helper_profile(); });
}

// Takes no lock, so no other call may still be using the profile when this one starts. Deleting
// null does nothing.
void tarnwick_helper_profile_destroy(tarnwick_helper_profile* profile) { delete profile; }

// The options and flags go back to the values of a new Profile together with the lists, while the
// caller's pointer stays valid.
void tarnwick_helper_profile_clear(tarnwick_helper_profile* profile) {
  // Moving a fresh record in releases the old lists' memory too.
  ChangeProfile(profile, [&](Profile& p) {
    p = Profile();
    // The origins describe entries of the lists just emptied, so they have to go in the same
    // change; left behind, they would be matched with entries added later.
    profile->origins.clear();
  });
}

// Replaces all six options at once, with no value that means "leave as it is". To change one, read
// the six with tarnwick_helper_profile_get_options first and pass the others back. Those two calls
// are separate, so a change made between them by another thread is overwritten.
void tarnwick_helper_profile_set_options(tarnwick_helper_profile* profile,
                                         unsigned int spell_consonant_words, int dictionary_first,
                                         int use_dictionary, int read_text_symbols,
                                         int join_prepositions_to_numbers,
                                         int join_postpositions_to_numbers) {
  ChangeProfile(profile, [&](Profile& p) {
    // The only option kept as a number: it is stored as given, with no range check, while the five
    // below are reduced to true or false.
    p.spell_consonant_words = spell_consonant_words;
    p.dictionary_first = dictionary_first != 0;
    p.use_dictionary = use_dictionary != 0;
    p.read_text_symbols = read_text_symbols != 0;
    p.join_prepositions_to_numbers = join_prepositions_to_numbers != 0;
    p.join_postpositions_to_numbers = join_postpositions_to_numbers != 0;
  });
}

// Returns 0 when the options were read and -1 for a null profile, in which case the targets are
// left untouched.
int tarnwick_helper_profile_get_options(const tarnwick_helper_profile* profile,
                                        unsigned int* spell_consonant_words,
                                        int* dictionary_first, int* use_dictionary,
                                        int* read_text_symbols, int* join_prepositions_to_numbers,
                                        int* join_postpositions_to_numbers) {
  if (profile == nullptr) return -1;
  // Lets a caller pass null for an option it does not want; a wanted one is written as exactly 1
  // or 0.
  const auto put = [](int* target, bool value) {
    if (target != nullptr) *target = value ? 1 : 0;
  };
  // The six come from one state of the profile, between two changes.
  return tarnwick_helper::GuardedCall(-1, [&] {
    return profile->shared.Inspect([&](const Profile& p) {
      if (spell_consonant_words != nullptr) *spell_consonant_words = p.spell_consonant_words;
      put(dictionary_first, p.dictionary_first);
      put(use_dictionary, p.use_dictionary);
      put(read_text_symbols, p.read_text_symbols);
      put(join_prepositions_to_numbers, p.join_prepositions_to_numbers);
      put(join_postpositions_to_numbers, p.join_postpositions_to_numbers);
      return 0;
    });
  });
}

// Unlike the add functions, this accepts null or empty text and stores an empty decimal point,
// replacing the earlier one.
void tarnwick_helper_profile_set_decimal_point(tarnwick_helper_profile* profile,
                                               const tarnwick_helper_char* text) {
  ChangeProfile(profile, [&](Profile& p) { p.decimal_point = TextFromC(text); });
}

void tarnwick_helper_profile_add_preposition(tarnwick_helper_profile* profile,
                                             const tarnwick_helper_char* text) {
  AddWord(profile, &Profile::prepositions, text);
}

void tarnwick_helper_profile_add_postposition(tarnwick_helper_profile* profile,
                                              const tarnwick_helper_char* text) {
  AddWord(profile, &Profile::postpositions, text);
}

void tarnwick_helper_profile_add_dictionary(tarnwick_helper_profile* profile,
                                            const tarnwick_helper_char* key,
                                            const tarnwick_helper_char* value) {
  AddPair(profile, &Profile::dictionary, key, value);
}

// Either reading may be null or empty and is then stored as empty. A repeated code is appended as
// a further entry, not merged with the first.
void tarnwick_helper_profile_add_unicode(tarnwick_helper_profile* profile, int code,
                                         const tarnwick_helper_char* in_word,
                                         const tarnwick_helper_char* alone) {
  // Must come before the cast to an unsigned type, where -1 would turn into 4294967295. There is
  // no upper limit here: a code above 0xFFFF is stored too.
  if (code <= 0) return;
  ChangeProfile(profile, [&](Profile& p) {
    p.unicode.push_back(
        UnicodeEntry{static_cast<std::uint32_t>(code), TextFromC(in_word), TextFromC(alone)});
  });
}

void tarnwick_helper_profile_add_latin(tarnwick_helper_profile* profile,
                                       const tarnwick_helper_char* key,
                                       const tarnwick_helper_char* value) {
  AddPair(profile, &Profile::latin, key, value);
}

void tarnwick_helper_profile_add_single_latin(tarnwick_helper_profile* profile,
                                              const tarnwick_helper_char* key,
                                              const tarnwick_helper_char* value) {
  AddPair(profile, &Profile::single_latin, key, value);
}

// Takes a key of exactly one 16-bit unit. A character written as a surrogate pair, such as
// U+1F600, has two units and is ignored.
void tarnwick_helper_profile_add_text_symbol(tarnwick_helper_profile* profile,
                                             const tarnwick_helper_char* key,
                                             const tarnwick_helper_char* value) {
  // The order matters: key[1] may be read only once key[0] is known not to be the NUL, because for
  // an empty text it would lie past the end.
  if (IsEmptyText(key) || key[1] != 0) return;
  AddPair(profile, &Profile::text_symbols, key, value);
}

// The key must pass IsWordKey as it was given, since nothing is trimmed or folded here. A refused
// word is dropped silently; the function returns nothing that tells the caller.
void tarnwick_helper_profile_add_word(tarnwick_helper_profile* profile,
                                      const tarnwick_helper_char* word,
                                      const tarnwick_helper_char* reading) {
  if (word == nullptr || !tarnwick_helper::IsWordKey(ViewFromC(word))) return;
  AddPair(profile, &Profile::words, word, reading);
}

void tarnwick_helper_profile_set_spell_acronyms(tarnwick_helper_profile* profile,
                                                int spell_acronyms) {
  SetFlag(profile, &Profile::spell_acronyms, spell_acronyms);
}

// Compare the result with 1 instead of testing it as a condition: the -1 given for a null profile
// would count as true in C.
int tarnwick_helper_profile_get_spell_acronyms(const tarnwick_helper_profile* profile) {
  return GetFlag(profile, &Profile::spell_acronyms);
}

// A `spell` of 0 also stores a rule, one that says not to spell the word; it does not remove an
// earlier rule for it.
void tarnwick_helper_profile_add_acronym(tarnwick_helper_profile* profile,
                                         const tarnwick_helper_char* word, int spell) {
  if (word == nullptr || !tarnwick_helper::IsAcronymWord(ViewFromC(word))) return;
  ChangeProfile(profile,
                [&](Profile& p) { p.acronyms.push_back(AcronymRule{TextFromC(word), spell != 0}); });
}

void tarnwick_helper_profile_set_read_english(tarnwick_helper_profile* profile, int read_english) {
  SetFlag(profile, &Profile::read_english, read_english);
}

int tarnwick_helper_profile_get_read_english(const tarnwick_helper_profile* profile) {
  return GetFlag(profile, &Profile::read_english);
}

// Like the other single-flag setters, this changes its own flag alone, so it needs no earlier read
// of the profile, as set_options does.
void tarnwick_helper_profile_set_split_code_names(tarnwick_helper_profile* profile,
                                                  int split_code_names) {
  SetFlag(profile, &Profile::split_code_names, split_code_names);
}

int tarnwick_helper_profile_get_split_code_names(const tarnwick_helper_profile* profile) {
  return GetFlag(profile, &Profile::split_code_names);
}

void tarnwick_helper_profile_set_read_dotted_numbers(tarnwick_helper_profile* profile,
                                                     int read_dotted_numbers) {
  SetFlag(profile, &Profile::read_dotted_numbers, read_dotted_numbers);
}

int tarnwick_helper_profile_get_read_dotted_numbers(const tarnwick_helper_profile* profile) {
  return GetFlag(profile, &Profile::read_dotted_numbers);
}

void tarnwick_helper_profile_add_file_extension(tarnwick_helper_profile* profile,
                                                const tarnwick_helper_char* extension,
                                                const tarnwick_helper_char* reading) {
  // No null test is needed here: ViewFromC turns null into an empty view, and AddPair refuses an
  // empty key whatever IsExtensionKey answers.
  if (!tarnwick_helper::IsExtensionKey(ViewFromC(extension))) return;
  AddPair(profile, &Profile::file_extensions, extension, reading);
}

// The sign and all three word forms are required. If one form is null or empty the whole entry is
// ignored, so a stored currency never has a blank form.
void tarnwick_helper_profile_add_currency(tarnwick_helper_profile* profile,
                                          const tarnwick_helper_char* sign,
                                          const tarnwick_helper_char* one,
                                          const tarnwick_helper_char* few,
                                          const tarnwick_helper_char* many) {
  if (!tarnwick_helper::IsCurrencySign(ViewFromC(sign)) || IsEmptyText(one) || IsEmptyText(few) ||
      IsEmptyText(many)) {
    return;
  }
  ChangeProfile(profile, [&](Profile& p) {
    // The four texts are copied into a complete entry first, so a failed copy adds nothing to the
    // list.
    p.currencies.push_back(
        CurrencyEntry{TextFromC(sign), TextFromC(one), TextFromC(few), TextFromC(many)});
  });
}

void tarnwick_helper_profile_add_year_preposition(tarnwick_helper_profile* profile,
                                                  const tarnwick_helper_char* preposition,
                                                  const tarnwick_helper_char* reading) {
  // The preposition is checked, the reading is not: a null reading is stored as empty text.
  if (!tarnwick_helper::IsLetterWord(ViewFromC(preposition))) return;
  AddPair(profile, &Profile::year_prepositions, preposition, reading);
}

}  // extern "C"
