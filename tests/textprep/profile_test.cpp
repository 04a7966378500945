/*
 * Checks how a profile stores its options and entries when they are set one at a time through the
 * C functions. The tests make a profile, call setters and add functions on it, and compare a
 * snapshot taken by Contents, or the values from the get functions, with what should have been
 * stored. Lists are compared in order with repeats, and refused input shows as an entry that is
 * absent. Functions that share one contract are run from tables that pair function pointers with
 * members of Profile, so a new function of such a kind needs just a row. Null profiles, null texts
 * and empty keys are covered beside the ordinary input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "profile_contents.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

using tarnwick_testing::Contents;

// Lets ProfileHandle call the C destroy function in place of delete, so a test that stops early
// still releases its profile.
struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfileHandle = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

// A failed creation is reported but does not stop the test, because ASSERT cannot be used in a
// function that returns a value.
ProfileHandle NewProfile() {
  ProfileHandle p(tarnwick_helper_profile_create());
  EXPECT_NE(p, nullptr);
  return p;
}

// Spells out the default of each member instead of comparing with a default Profile, so a changed
// default in the struct itself is noticed too. A member added to Profile needs a line here and a
// call in FillEverything.
void ExpectDefaults(const Profile& p) {
  EXPECT_EQ(p.spell_consonant_words, 1u);
  EXPECT_FALSE(p.dictionary_first);
  // The one flag that is on by default; the other booleans are off and the texts and lists are
  // empty.
  EXPECT_TRUE(p.use_dictionary);
  EXPECT_FALSE(p.read_text_symbols);
  EXPECT_FALSE(p.join_prepositions_to_numbers);
  EXPECT_FALSE(p.join_postpositions_to_numbers);
  EXPECT_TRUE(p.decimal_point.empty());
  EXPECT_TRUE(p.prepositions.empty());
  EXPECT_TRUE(p.postpositions.empty());
  EXPECT_TRUE(p.dictionary.empty());
  EXPECT_TRUE(p.unicode.empty());
  EXPECT_TRUE(p.latin.empty());
  EXPECT_TRUE(p.single_latin.empty());
  EXPECT_TRUE(p.text_symbols.empty());
  EXPECT_FALSE(p.spell_acronyms);
  EXPECT_TRUE(p.words.empty());
  EXPECT_TRUE(p.acronyms.empty());
  EXPECT_FALSE(p.read_english);
  EXPECT_FALSE(p.split_code_names);
  EXPECT_FALSE(p.read_dotted_numbers);
  EXPECT_TRUE(p.file_extensions.empty());
  EXPECT_TRUE(p.currencies.empty());
  EXPECT_TRUE(p.year_prepositions.empty());
}

// Moves every member that ExpectDefaults checks away from its default, so that a clear which
// forgets one is caught. A value equal to the default would make the check blind to that member.
void FillEverything(tarnwick_helper_profile* p) {
  // The opposite of the defaults 1, 0, 1, 0, 0, 0 in each place.
  tarnwick_helper_profile_set_options(p, 0, 1, 0, 1, 1, 1);
  tarnwick_helper_profile_set_decimal_point(p, u",");
  tarnwick_helper_profile_add_preposition(p, u"в");
  tarnwick_helper_profile_add_postposition(p, u"же");
  tarnwick_helper_profile_add_dictionary(p, u"ключ", u"значение");
  tarnwick_helper_profile_add_unicode(p, 0x2116, u"номер", u"знак номера");
  tarnwick_helper_profile_add_latin(p, u"sh", u"ш");
  tarnwick_helper_profile_add_single_latin(p, u"b", u"би");
  tarnwick_helper_profile_add_text_symbol(p, u"%", u"процент");
  tarnwick_helper_profile_set_spell_acronyms(p, 1);
  tarnwick_helper_profile_add_word(p, u"chrome", u"хром");
  tarnwick_helper_profile_add_acronym(p, u"НАТО", 0);
  tarnwick_helper_profile_set_read_english(p, 1);
  tarnwick_helper_profile_set_split_code_names(p, 1);
  tarnwick_helper_profile_set_read_dotted_numbers(p, 1);
  tarnwick_helper_profile_add_file_extension(p, u"pdf", u"пэ дэ эф");
  tarnwick_helper_profile_add_currency(p, u"$", u"доллар", u"доллара", u"долларов");
  tarnwick_helper_profile_add_year_preposition(p, u"в", u"году");
}

TEST(Profile, CreatedAndClearedProfilesHoldTheDefaults) {
  auto p = NewProfile();
  // A null profile is ignored by every function.
  FillEverything(nullptr);
  tarnwick_helper_profile_clear(nullptr);
  tarnwick_helper_profile_destroy(nullptr);
  // The calls on null above must not have reached this profile either, so it is still as created.
  ExpectDefaults(Contents(p.get()));
  FillEverything(p.get());
  // Clearing empties the lists as well as resetting the options, and the profile stays usable
  // afterwards.
  tarnwick_helper_profile_clear(p.get());
  ExpectDefaults(Contents(p.get()));
}

TEST(Profile, SettersStoreWhatTheyAreGiven) {
  auto p = NewProfile();
  // Mixes 2, -1 and 5 in as true values: any int other than 0 turns a flag on, negative ones
  // included. The first argument is a number, not a flag, and is kept as 7.
  tarnwick_helper_profile_set_options(p.get(), 7, 2, -1, 0, 5, 0);
  const Profile set = Contents(p.get());
  EXPECT_EQ(set.spell_consonant_words, 7u);
  EXPECT_TRUE(set.dictionary_first);
  EXPECT_TRUE(set.use_dictionary);
  EXPECT_FALSE(set.read_text_symbols);
  EXPECT_TRUE(set.join_prepositions_to_numbers);
  EXPECT_FALSE(set.join_postpositions_to_numbers);

  tarnwick_helper_profile_set_decimal_point(p.get(), u" , ");
  EXPECT_EQ(Contents(p.get()).decimal_point, u" , ");  // nothing trimmed
  // Null is a way to unset the decimal point: it stores an empty text and does not keep the
  // earlier " , ".
  tarnwick_helper_profile_set_decimal_point(p.get(), nullptr);
  EXPECT_EQ(Contents(p.get()).decimal_point, u"");
}

// The six options as tarnwick_helper_profile_get_options reads them back.
struct Options {
  // 99 is neither 0 nor 1, nor a count stored by these tests, so a member that still holds it was
  // not written by the call.
  unsigned int spell_consonant_words = 99;
  int dictionary_first = 99;
  int use_dictionary = 99;
  int read_text_symbols = 99;
  int join_prepositions_to_numbers = 99;
  int join_postpositions_to_numbers = 99;

  // Needed by EXPECT_EQ. It compares all six members, so those a call should have left at 99 are
  // checked together with those it filled.
  bool operator==(const Options& o) const {
    return spell_consonant_words == o.spell_consonant_words &&
           dictionary_first == o.dictionary_first && use_dictionary == o.use_dictionary &&
           read_text_symbols == o.read_text_symbols &&
           join_prepositions_to_numbers == o.join_prepositions_to_numbers &&
           join_postpositions_to_numbers == o.join_postpositions_to_numbers;
  }
};

// Lets a failed EXPECT_EQ print the values in the order of the set_options arguments. It has to
// stay in the namespace of Options for the test library to find it.
std::ostream& operator<<(std::ostream& out, const Options& o) {
  return out << "{" << o.spell_consonant_words << ", " << o.dictionary_first << ", "
             << o.use_dictionary << ", " << o.read_text_symbols << ", "
             << o.join_prepositions_to_numbers << ", " << o.join_postpositions_to_numbers << "}";
}

// Asks for all six at once and expects the success result 0. Since the members start at 99, a
// value that is not filled in shows up in the caller's comparison.
Options ReadOptions(const tarnwick_helper_profile* p) {
  Options o;
  EXPECT_EQ(tarnwick_helper_profile_get_options(p, &o.spell_consonant_words, &o.dictionary_first,
                                                &o.use_dictionary, &o.read_text_symbols,
                                                &o.join_prepositions_to_numbers,
                                                &o.join_postpositions_to_numbers),
            0);
  return o;
}

TEST(Profile, GetOptionsReadsBackWhatSetOptionsStored) {
  auto p = NewProfile();
  // The same defaults that ExpectDefaults checks, this time seen through the get function.
  EXPECT_EQ(ReadOptions(p.get()), (Options{1, 0, 1, 0, 0, 0}));
  // The count is kept as given; the booleans come back as 0 or 1.
  tarnwick_helper_profile_set_options(p.get(), 7, 2, 0, -1, 0, 5);
  EXPECT_EQ(ReadOptions(p.get()), (Options{7, 1, 0, 1, 0, 1}));
  // The largest 32-bit count comes back whole, so it is neither limited nor passed through a
  // signed type on the way.
  tarnwick_helper_profile_set_options(p.get(), 0xFFFFFFFFu, 0, 3, 0, 1, 0);
  EXPECT_EQ(ReadOptions(p.get()), (Options{0xFFFFFFFFu, 0, 1, 0, 1, 0}));
  tarnwick_helper_profile_clear(p.get());
  EXPECT_EQ(ReadOptions(p.get()), (Options{1, 0, 1, 0, 0, 0}));
}

TEST(Profile, GetOptionsFillsOnlyTheGivenPointersAndRefusesANullProfile) {
  auto p = NewProfile();
  // Each stored value differs from 99, so a filled member can be told from a skipped one.
  tarnwick_helper_profile_set_options(p.get(), 4, 1, 0, 1, 0, 1);
  Options o;
  EXPECT_EQ(tarnwick_helper_profile_get_options(p.get(), nullptr, &o.dictionary_first, nullptr,
                                                nullptr, &o.join_prepositions_to_numbers, nullptr),
            0);
  // Just the second and fifth were asked for; the 99s show that a null pointer is skipped without
  // shifting the values that follow it.
  EXPECT_EQ(o, (Options{99, 1, 99, 99, 0, 99}));
  // Asks for the four left out above, so over the two calls each pointer has been both given and
  // null.
  EXPECT_EQ(tarnwick_helper_profile_get_options(p.get(), &o.spell_consonant_words, nullptr,
                                                &o.use_dictionary, &o.read_text_symbols, nullptr,
                                                &o.join_postpositions_to_numbers),
            0);
  EXPECT_EQ(o, (Options{4, 1, 0, 1, 0, 1}));
  // Asking for nothing at all is still a success; the result reports on the profile, not on the
  // pointers.
  EXPECT_EQ(tarnwick_helper_profile_get_options(p.get(), nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr),
            0);

  Options untouched;
  EXPECT_EQ(tarnwick_helper_profile_get_options(
                nullptr, &untouched.spell_consonant_words, &untouched.dictionary_first,
                &untouched.use_dictionary, &untouched.read_text_symbols,
                &untouched.join_prepositions_to_numbers, &untouched.join_postpositions_to_numbers),
            -1);
  // The refusal with -1 comes without any write, so a caller's own preset values survive it.
  EXPECT_EQ(untouched, Options{});
}

TEST(Profile, AddFunctionsKeepOrderAndDuplicatesAndRefuseEmptyKeys) {
  auto p = NewProfile();
  // The trailing space is part of the key and is kept. The second, equal call is stored as well,
  // since the add functions append without looking for an earlier entry.
  tarnwick_helper_profile_add_preposition(p.get(), u"В ");
  tarnwick_helper_profile_add_preposition(p.get(), u"В ");
  tarnwick_helper_profile_add_preposition(p.get(), u"");
  tarnwick_helper_profile_add_preposition(p.get(), nullptr);
  // White space alone is not an empty key, so it is stored; nothing is trimmed before the check.
  tarnwick_helper_profile_add_postposition(p.get(), u"  ");
  const Profile words = Contents(p.get());
  EXPECT_EQ(words.prepositions, (std::vector<std::u16string>{u"В ", u"В "}));
  EXPECT_EQ(words.postpositions, (std::vector<std::u16string>{u"  "}));

  tarnwick_helper_profile_add_dictionary(p.get(), u"", u"x");
  tarnwick_helper_profile_add_dictionary(p.get(), nullptr, u"x");
  // A null reading is no reason to refuse an entry: it is stored as an empty text. Of the three
  // dictionary calls this is the one that leaves an entry, because the other two have an empty and
  // a null key.
  tarnwick_helper_profile_add_dictionary(p.get(), u"  ", nullptr);
  tarnwick_helper_profile_add_latin(p.get(), u"ch", u"ч");
  tarnwick_helper_profile_add_single_latin(p.get(), u" в", u"вэ");
  const Profile pairs = Contents(p.get());
  ASSERT_EQ(pairs.dictionary.size(), 1u);
  EXPECT_EQ(pairs.dictionary[0].key, u"  ");
  EXPECT_EQ(pairs.dictionary[0].value, u"");
  ASSERT_EQ(pairs.latin.size(), 1u);
  EXPECT_EQ(pairs.latin[0].value, u"ч");
  ASSERT_EQ(pairs.single_latin.size(), 1u);
  EXPECT_EQ(pairs.single_latin[0].key, u" в");
}

TEST(Profile, TextSymbolKeysAreExactlyOneUnit) {
  auto p = NewProfile();
  // A key of two units is refused outright and is not cut down to its first unit.
  tarnwick_helper_profile_add_text_symbol(p.get(), u"%%", u"проценты");
  tarnwick_helper_profile_add_text_symbol(p.get(), u"", u"ничего");
  tarnwick_helper_profile_add_text_symbol(p.get(), u"%", nullptr);
  // The first half of a surrogate pair is a single 16-bit unit, so it meets the rule although it
  // is no character by itself. The rule counts units and does not ask for well-formed text.
  const char16_t half[] = {0xD83D, 0};
  tarnwick_helper_profile_add_text_symbol(p.get(), half, u"половина пары");
  const Profile symbols = Contents(p.get());
  ASSERT_EQ(symbols.text_symbols.size(), 2u);
  EXPECT_EQ(symbols.text_symbols[0].key, u"%");
  EXPECT_EQ(symbols.text_symbols[0].value, u"");
  EXPECT_EQ(symbols.text_symbols[1].key, std::u16string(1, 0xD83D));
}

TEST(Profile, UnicodeEntriesNeedAPositiveCode) {
  auto p = NewProfile();
  // Zero and negative codes are refused whatever their readings are.
  tarnwick_helper_profile_add_unicode(p.get(), 0, u"a", u"b");
  tarnwick_helper_profile_add_unicode(p.get(), -3, u"a", u"b");
  // Null readings are stored as empty texts, so an entry may exist with nothing to say in either
  // position.
  tarnwick_helper_profile_add_unicode(p.get(), 65, nullptr, nullptr);
  tarnwick_helper_profile_add_unicode(p.get(), 0x1F600, u"смайлик", u"");
  const Profile entries = Contents(p.get());
  ASSERT_EQ(entries.unicode.size(), 2u);
  EXPECT_EQ(entries.unicode[0].code, 65u);
  EXPECT_EQ(entries.unicode[0].in_word, u"");
  EXPECT_EQ(entries.unicode[0].alone, u"");
  EXPECT_EQ(entries.unicode[1].code, 0x1F600u);  // stored, though no unit matches it
}

// The options with a set and a get function of their own: each reads back
// as 0 or 1 (-1 for a null profile) and changes its own member alone.
struct FlagFunctions {
  // Goes into the failure messages, since the loop would not otherwise show which option failed.
  const char* name;
  void (*set)(tarnwick_helper_profile*, int);
  int (*get)(const tarnwick_helper_profile*);
  bool Profile::*member;
};

const FlagFunctions kFlags[] = {
    {"spell_acronyms", tarnwick_helper_profile_set_spell_acronyms,
     tarnwick_helper_profile_get_spell_acronyms, &Profile::spell_acronyms},
    {"read_english", tarnwick_helper_profile_set_read_english,
     tarnwick_helper_profile_get_read_english, &Profile::read_english},
    {"split_code_names", tarnwick_helper_profile_set_split_code_names,
     tarnwick_helper_profile_get_split_code_names, &Profile::split_code_names},
    {"read_dotted_numbers", tarnwick_helper_profile_set_read_dotted_numbers,
     tarnwick_helper_profile_get_read_dotted_numbers, &Profile::read_dotted_numbers},
};

TEST(Profile, EachOwnOptionReadsBackAndChangesOnlyItsMember) {
  for (const FlagFunctions& flag : kFlags) {
    auto p = NewProfile();
    EXPECT_EQ(flag.get(p.get()), 0) << flag.name;
    EXPECT_EQ(flag.get(nullptr), -1) << flag.name;
    // Must be ignored without harm; there is no result to check.
    flag.set(nullptr, 1);
    flag.set(p.get(), 5);
    EXPECT_EQ(flag.get(p.get()), 1) << flag.name;
    // A default Profile with this one member turned on. Comparing the whole of it catches a setter
    // wired to the wrong member, or to a second one as well.
    Profile expected;
    expected.*flag.member = true;
    EXPECT_TRUE(tarnwick_testing::SameProfile(Contents(p.get()), expected)) << flag.name;
    // Turning the option off again shows that the setter assigns the value and does not merely
    // switch the option on.
    flag.set(p.get(), 0);
    EXPECT_EQ(flag.get(p.get()), 0) << flag.name;
  }
}

// Only what can match a whole word is stored.
TEST(Profile, WordAndAcronymEntries) {
  auto p = NewProfile();
  // Each of these could not equal a whole word: one is empty, and the others hold a hyphen, a
  // leading space or an accented letter outside the two alphabets.
  for (const char16_t* word : {u"", u"e-mail", u" chrome", u"café"}) {
    tarnwick_helper_profile_add_word(p.get(), word, u"x");
  }
  tarnwick_helper_profile_add_word(p.get(), nullptr, u"x");
  // Digits are allowed in a word, and a null reading becomes empty. The case is stored as given.
  tarnwick_helper_profile_add_word(p.get(), u"Win10", nullptr);
  tarnwick_helper_profile_add_word(p.get(), u"ёж", u"йож");
  // Refused in turn for being empty, for being a single letter, for lower-case letters, for mixing
  // Latin with Cyrillic, and for a digit.
  for (const char16_t* word : {u"", u"U", u"Usb", u"UФ", u"U2"}) {
    tarnwick_helper_profile_add_acronym(p.get(), word, 1);
  }
  tarnwick_helper_profile_add_acronym(p.get(), nullptr, 1);
  // Any flag other than 0 means spell, so 7 is stored as true, while the 0 for "NASA" keeps an
  // entry that says not to spell.
  tarnwick_helper_profile_add_acronym(p.get(), u"ООН", 7);
  tarnwick_helper_profile_add_acronym(p.get(), u"NASA", 0);
  const Profile stored = Contents(p.get());
  ASSERT_EQ(stored.words.size(), 2u);
  EXPECT_EQ(stored.words[0].key, u"Win10");
  EXPECT_EQ(stored.words[0].value, u"");
  EXPECT_EQ(stored.words[1].key, u"ёж");
  ASSERT_EQ(stored.acronyms.size(), 2u);
  EXPECT_EQ(stored.acronyms[0].word, u"ООН");
  EXPECT_TRUE(stored.acronyms[0].spell);
  EXPECT_EQ(stored.acronyms[1].word, u"NASA");
  EXPECT_FALSE(stored.acronyms[1].spell);
}

// The pair lists whose keys are words of some characters: a key the list
// could never match is not stored; any other is appended, repeats included
// (the first entry for a key is used), with a null reading stored as empty.
struct WordPairAdds {
  const char* name;
  void (*add)(tarnwick_helper_profile*, const tarnwick_helper_char*, const tarnwick_helper_char*);
  std::vector<TextPair> Profile::*list;
  std::vector<const char16_t*> refused;
  std::vector<const char16_t*> kept;  // the first is added with a null reading, and twice
};

// An extension is made of Latin letters and digits, so a dot, a space, an underscore or a Cyrillic
// letter rules a key out. A preposition is made of Latin or Russian letters, so there a digit is
// refused, as are spaces and the apostrophe. Accented letters are refused in both.
const WordPairAdds kWordPairAdds[] = {
    {"file_extensions", tarnwick_helper_profile_add_file_extension, &Profile::file_extensions,
     {u"", u".pdf", u"tar.gz", u"pdf ", u"пдф", u"café", u"mp_3"},
     {u"PDF", u"mp3", u"7z", u"Z"}},
    {"year_prepositions", tarnwick_helper_profile_add_year_preposition,
     &Profile::year_prepositions,
     {u"", u"в 2019", u"во2", u" в", u"o'", u"pré"},
     {u"В", u"около", u"ё", u"in"}},
};

TEST(Profile, WordPairListsStoreOnlyKeysTheyCanMatch) {
  for (const WordPairAdds& test : kWordPairAdds) {
    auto p = NewProfile();
    // A null key is refused like an empty one; it is called apart from the list of refused keys.
    test.add(p.get(), nullptr, u"x");
    for (const char16_t* key : test.refused) test.add(p.get(), key, u"x");
    // For file_extensions the result is PDF with an empty reading, then PDF, mp3, 7z and Z with
    // "чтение": five entries in call order. The refused keys leave no gaps, and the second PDF
    // neither replaces nor joins the first.
    std::vector<TextPair> expected{{test.kept[0], u""}};
    test.add(p.get(), test.kept[0], nullptr);
    for (const char16_t* key : test.kept) {
      test.add(p.get(), key, u"чтение");
      expected.push_back(TextPair{key, u"чтение"});
    }
    EXPECT_TRUE(tarnwick_testing::SamePairs(Contents(p.get()).*test.list, expected)) << test.name;
  }
}

// A currency entry is stored only with a sign of one unit that is neither a
// Latin or Russian letter, an ASCII digit nor white space, and three forms.
TEST(Profile, CurrencyEntriesNeedASignAndThreeForms) {
  struct Case {
    const char16_t* sign;
    const char16_t* one;
    const char16_t* few;
    const char16_t* many;
    bool kept;
  };
  // The rows from the null sign to U+3000 fail on the sign, the last three on a missing or empty
  // form. The "%" row shows that a form of one space counts as given, since just null and empty
  // forms are refused.
  const Case cases[] = {
      {u"$", u"доллар", u"доллара", u"долларов", true},
      {u"$", u"бакс", u"бакса", u"баксов", true},  // appended: the first for a sign is used
      {u"€", u"евро", u"евро", u"евро", true},
      {u"\u0192", u"флорин", u"флорина", u"флоринов", true},  // a letter of no script read here
      {u"%", u" ", u" ", u" ", true},
      {nullptr, u"a", u"b", u"c", false},
      {u"", u"a", u"b", u"c", false},
      {u"US$", u"a", u"b", u"c", false},
      {u"\U0001F4B5", u"a", u"b", u"c", false},  // two units
      {u"р", u"рубль", u"рубля", u"рублей", false},
      {u"R", u"a", u"b", u"c", false},
      {u"5", u"a", u"b", u"c", false},
      {u" ", u"a", u"b", u"c", false},
      {u"\u00A0", u"a", u"b", u"c", false},
      {u"\u3000", u"a", u"b", u"c", false},
      {u"£", u"", u"b", u"c", false},
      {u"£", u"a", nullptr, u"c", false},
      {u"£", u"a", u"b", u"", false},
  };
  // One profile takes all the rows, so the final comparison also checks that the kept entries
  // stand in call order with refused ones between them.
  auto p = NewProfile();
  std::vector<CurrencyEntry> expected;
  for (const Case& c : cases) {
    tarnwick_helper_profile_add_currency(p.get(), c.sign, c.one, c.few, c.many);
    // Kept rows have no null texts, so the entry can be built straight from the pointers.
    if (c.kept) expected.push_back(CurrencyEntry{c.sign, c.one, c.few, c.many});
  }
  tarnwick_helper_profile_add_currency(nullptr, u"$", u"a", u"b", u"c");
  EXPECT_TRUE(tarnwick_testing::SameCurrencies(Contents(p.get()).currencies, expected));
}

TEST(Profile, StoresCopiesOfTheCallersText) {
  auto p = NewProfile();
  char16_t key[] = u"ab";
  // The same buffer serves as key and reading, and it is changed right after the call. Had the
  // profile kept the pointer, both texts would now read "xb".
  tarnwick_helper_profile_add_latin(p.get(), key, key);
  key[0] = u'x';
  const Profile stored = Contents(p.get());
  EXPECT_EQ(stored.latin[0].key, u"ab");
  EXPECT_EQ(stored.latin[0].value, u"ab");
}

}  // namespace
}  // namespace tarnwick_helper
