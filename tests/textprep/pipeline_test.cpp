/*
 * Runs the whole preparation of a text and fixes the order of its steps through their combined
 * results. The flag of PrepareBeforeRulex picks the path: false runs the main chain of joining,
 * letter readings, dictionary and transliteration, true spells the text character by character.
 * Both begin with separators and character readings and end with sanitizing, stress conversion and
 * a second sanitizing. PrepareWithTrace runs the same chain over a compiled WorkingProfile and
 * hands each step's name and text to a callback.
 */
#include "pipeline/pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/working_profile.h"
#include "tarnwick_helper.h"
#include "well_formed_utf16.h"

namespace tarnwick_helper {
namespace {

struct PrepareCase {
  std::u16string in;
  std::u16string out;
};

std::u16string Normal(const std::u16string& text, const Profile& p) {
  return PrepareBeforeRulex(text, p, false);
}
std::u16string Single(const std::u16string& text, const Profile& p) {
  return PrepareBeforeRulex(text, p, true);
}

TEST(PrepareBeforeRulex, TextsWithNothingToSayGiveTheEmptyText) {
  const Profile p;
  for (const std::u16string text : {u"", u"   \t\n", u"<p>", u"<br/> \u200B <i></i>"}) {
    EXPECT_EQ(Normal(text, p), u"");
    // Markup and the zero-width space have to vanish before the spelling step, or this mode would
    // spell them.
    EXPECT_EQ(Single(text, p), u"");
  }
}

TEST(PrepareBeforeRulex, SingleCharacterShortcutTakesTheFirstEntry) {
  Profile p;
  // A lone character takes the third field of its entry, or the second if the third is empty. For
  // a repeated character the first entry counts, the reverse of single_latin, where the later one
  // wins.
  p.unicode = {{u'%', u"процент", u"  знак проце\u0301нта  "},
               {u'%', u"другое", u"другое"},
               {u'#', u"решётка", u""},
               {u'&', u"", u""}};
  EXPECT_EQ(Single(u"%", p), u"знак проце+нта");  // tail: sanitized, stress converted
  EXPECT_EQ(Single(u"  % ", p), u"знак проце+нта");
  EXPECT_EQ(Single(u"#", p), u"решётка");  // empty alone: in_word
  EXPECT_EQ(Single(u"&", p), u"");         // both empty: dropped later
  EXPECT_EQ(Single(u"x", p), u"x");        // no entry: spelled
  EXPECT_EQ(Single(u"б", p), u"бэ");
}

TEST(PrepareBeforeRulex, SingleCharacterModeIgnoresTheMainPathOptions) {
  Profile p;
  p.prepositions = {u"в"};
  p.dictionary = {{u"дом", u"здание"}};
  p.decimal_point = u".";
  p.read_text_symbols = true;
  p.text_symbols = {{u"%", u"процент"}};
  p.unicode = {{u'-', u"дефис", u"минус"}};
  // The same text goes through both modes. Here the preposition list, the dictionary, the decimal
  // point and the text symbols have no effect. Spelling reads в as вэ but leaves д and м bare,
  // although ConsonantName knows both.
  EXPECT_EQ(Single(u"в дом 3.5%", p), u"вэ д о м 3 . 5 %");
  // The reading goes in before the spelling, which then spells it too.
  EXPECT_EQ(Single(u"a-b", p), u"a м и н у эс b");
  EXPECT_EQ(Normal(u"в дом 3.5%", p), u"в\uE000здание 3 точка 5 процент");
}

// A character beyond U+FFFF is one character in both modes: its two halves
// are never parted. Lone halves are units of their own, as before.
TEST(PrepareBeforeRulex, SurrogatePairsStayWhole) {
  // Some literals are split after a hex escape because \x takes in all hex digits that follow, and
  // b is one.
  const struct {
    std::u16string in;
    std::u16string normal;
    std::u16string single;
  } cases[] = {
      {u"ab\U0001F600", u"ab\U0001F600", u"a b \U0001F600"},                         // emoji
      {u"\U0001F1F7\U0001F1FA", u"\U0001F1F7\U0001F1FA", u"\U0001F1F7 \U0001F1FA"},  // flag
      {u"x\U0001D400y", u"x\U0001D400y", u"x \U0001D400 y"},  // mathematical letter
      {u"\U0001F600", u"\U0001F600", u"\U0001F600"},
      {u"a\xD83D"
       u"b",
       u"a\xD83D"
       u"b",
       u"a \xD83D b"},  // lone high surrogate
      {u"a\xDE00"
       u"b",
       u"a\xDE00"
       u"b",
       u"a \xDE00 b"},                                       // lone low surrogate
      {u"\xDE00\xD83D", u"\xDE00\xD83D", u"\xDE00 \xD83D"},  // halves in the wrong order
  };
  const Profile p;
  for (const auto& c : cases) {
    const std::u16string normal = Normal(c.in, p);
    const std::u16string single = Single(c.in, p);
    EXPECT_EQ(normal, c.normal) << int(&c - cases);
    EXPECT_EQ(single, c.single) << int(&c - cases);
    // Inputs with lone halves are malformed from the start and come out so; the check applies only
    // where the input was well formed.
    if (tarnwick_testing::IsWellFormedUtf16(c.in)) {
      EXPECT_TRUE(tarnwick_testing::IsWellFormedUtf16(normal)) << int(&c - cases);
      EXPECT_TRUE(tarnwick_testing::IsWellFormedUtf16(single)) << int(&c - cases);
    }
  }
}

TEST(PrepareBeforeRulex, DictionaryRunsOnceAtTheChosenPlace) {
  Profile p;
  p.prepositions = {u"в"};
  p.dictionary = {{u"дома", u"в доме"}};
  // Early, the value's preposition is joined; late, joining has already run.
  p.dictionary_first = true;
  // The dictionary turns дома into "в доме" first, so JoinAdpositions still sees в and replaces
  // the blank with U+E000.
  EXPECT_EQ(Normal(u"дома", p), u"в\uE000доме");
  p.dictionary_first = false;
  EXPECT_EQ(Normal(u"дома", p), u"в доме");
  p.use_dictionary = false;
  // With use_dictionary off, dictionary_first no longer matters: both places leave the word alone.
  EXPECT_EQ(Normal(u"дома", p), u"дома");
  p.dictionary_first = true;
  EXPECT_EQ(Normal(u"дома", p), u"дома");
}

TEST(PrepareBeforeRulex, LetterMapAndDefaultReadings) {
  Profile p;
  // The profile is empty here, so ка and эс come from the default readings; и has none and stays.
  EXPECT_EQ(Normal(u"к и с", p), u"ка и эс");
  p.single_latin = {{u"В", u"вэшка"}};  // no default for в is added
  EXPECT_EQ(Normal(u"и в", p), u"и вэшка");
  p.single_latin = {{u" в", u"вэшка"}};  // untrimmed key: the default follows and wins
  EXPECT_EQ(Normal(u"и в", p), u"и вэ");
  // Both keys fold to x, and the later entry replaces the earlier one.
  p.single_latin = {{u"x", u"икс"}, {u"X", u"экс"}};
  EXPECT_EQ(Normal(u"x", p), u"экс");
}

TEST(PrepareBeforeRulex, PositionListsAreTrimmedFoldedAndBlanksDropped) {
  Profile p;
  p.prepositions = {u" В ", u"  ", u"в"};
  p.postpositions = {u" ЖЕ"};
  // Folding serves the comparison only: the entry " В " matches as в, while the capital В of the
  // text is kept.
  EXPECT_EQ(Normal(u"В доме же", p), u"В\uE000доме\uE000же");
}

TEST(PrepareBeforeRulex, MainPathEndToEnd) {
  Profile p;
  p.prepositions = {u"в", u"на"};
  // Without this flag the number in "в 10 : 30" would not count as the word after в, and the two
  // would not be joined.
  p.join_prepositions_to_numbers = true;
  p.decimal_point = u",";
  p.read_text_symbols = true;
  p.text_symbols = {{u"%", u"процент"}};
  // In "стр№5" the sign follows a letter and takes the second field; in "№5", or alone, it takes
  // the third.
  p.unicode = {{0x2116, u"номер", u"знак номера"}};
  p.single_latin = {{u"x", u"экс"}};
  // There is no entry for s or h alone, so shop can become шоп only through the two-letter key sh.
  p.latin = {{u"sh", u"ш"}, {u"o", u"о"}, {u"p", u"п"}};
  p.dictionary = {{u"т.е.", u"то есть"}};
  const PrepareCase cases[] = {
      {u"<b>в 10 : 30</b>", u"в\uE00010:30"},
      {u"ФСБ, т.е. shop", u"эфэсбэ, то есть шоп"},
      {u"x = 3.5%", u"экс = 3 запятая 5 процент"},
      {u"№5 и №", u"знак номера5 и знак номера"},
      {u"стр№5", u"стрномер5"},
      {u"file://a.b/c", u"file://a.b/c"},
      {u"мо\u0301ло\u0301ко", u"мо+ло ко"},
  };
  for (const auto& c : cases) EXPECT_EQ(Normal(c.in, p), c.out);
}

// Known words come before every Latin step, and spelled acronyms pass the
// later steps as they are: no letter name is joined, spelled again or
// transliterated.
TEST(PrepareBeforeRulex, WordsAndAcronymsMeetTheOtherSteps) {
  Profile p;
  // о and у are also names of letters. Joining runs before acronyms are spelled, so "у ООН" gets
  // one join mark, after у, and the о's that spelling produces are not taken for prepositions.
  p.prepositions = {u"в", u"о", u"у"};
  p.single_latin = {{u"u", u"ю"}, {u"s", u"эс"}, {u"b", u"би"}, {u"w", u"дабл ю"}};
  p.latin = {{u"o", u"о"}, {u"g", u"г"}, {u"l", u"л"}, {u"e", u"е"}, {u"c", u"к"}, {u"h", u"х"},
             {u"r", u"р"}, {u"m", u"м"}};
  p.words = {{u"chrome", u"хром"}, {u"google", u"гугл"}, {u"www", u"вэ вэ вэ"}};
  // ФСБ comes out as the unspaced эфэсбэ with this option on, just as in the end-to-end test
  // above, which does not set it. ООН and USB are spelled with blanks between the letter names.
  p.spell_acronyms = true;
  const PrepareCase cases[] = {
      {u"Google Chrome", u"гугл хром"},
      {u"в Chrome", u"в\uE000хром"},
      {u"ООН и USB", u"о о эн и ю эс би"},
      {u"у ООН", u"у\uE000о о эн"},
      {u"WWW SWB", u"вэ вэ вэ эс дабл ю би"},  // the word list comes first
      {u"ФСБ", u"эфэсбэ"},
      {u"Chromeo", u"кхромео"},  // not a whole word: transliterated
  };
  for (const auto& c : cases) EXPECT_EQ(Normal(c.in, p), c.out) << int(&c - cases);
}

TEST(PrepareWithTrace, NamesTheWordAndAcronymSteps) {
  Profile p;
  p.words = {{u"usb", u"юэсби"}};
  p.acronyms = {{u"ООН", true}};
  std::vector<std::string> steps;
  PrepareWithTrace(u"USB ООН", WorkingProfile(p), false,
                   [&](std::string_view step, const std::u16string&) { steps.emplace_back(step); });
  // The filled words and acronyms lists add ApplyWordReadings and SpellAcronyms to the chain; the
  // trace of a profile without them, below, has neither. Word readings come after JoinAdpositions
  // and before the steps that read or spell letters.
  EXPECT_EQ(steps,
            (std::vector<std::string>{
                "NormalizeNumericSeparators", "ApplyCharacterReadings", "JoinAdpositions",
                "ApplyWordReadings", "ReadIsolatedLetters", "SpellAcronyms", "SpellConsonantWords",
                "ApplyDictionary", "ReadDecimalPoints", "ApplyTextSymbolReadings",
                "ReadIsolatedLatinLetters", "TransliterateLatin", "SanitizeInput",
                "ConvertStressMarks", "SanitizeInput"}));
}

// A word's reading that spells a preposition is no preposition: English "is"
// read "из" is not joined to the word after it, while "в" is.
TEST(PrepareBeforeRulex, ReadingsOfWordsAreNotJoinedAsAdpositions) {
  Profile p;
  p.words = {{u"is", u"из"}, {u"chrome", u"хром"}};
  p.prepositions = {u"из", u"в"};
  // в is joined while its neighbour is still chrome, and the word is read afterwards, so the mark
  // ends up before хром. из appears only after joining is over.
  EXPECT_EQ(PrepareBeforeRulex(u"it is in в chrome", p, false), u"it из in в\uE000хром");
}

TEST(PrepareWithTrace, ReportsEveryStepOfTheSameDriver) {
  Profile p;
  p.single_latin = {{u"x", u"экс"}};
  std::vector<std::string> steps;
  std::u16string last;
  const std::u16string text = u"x 10 : 30";
  const WorkingProfile compiled(p);
  const std::u16string result =
      PrepareWithTrace(text, compiled, false, [&](std::string_view step, const std::u16string& t) {
        steps.emplace_back(step);
        last = t;
      });
  EXPECT_EQ(result, PrepareBeforeRulex(text, p, false));
  // The last text reported equals the result, so the callback is given the text as it stands after
  // a step, not before it.
  EXPECT_EQ(last, result);
  // Steps are reported even when they change nothing: ApplyDictionary is listed although this
  // profile's dictionary has no entries.
  EXPECT_EQ(steps,
            (std::vector<std::string>{
                "NormalizeNumericSeparators", "ApplyCharacterReadings", "JoinAdpositions",
                "ReadIsolatedLetters", "SpellConsonantWords", "ApplyDictionary",
                "ReadDecimalPoints", "ApplyTextSymbolReadings", "ReadIsolatedLatinLetters",
                "TransliterateLatin", "SanitizeInput", "ConvertStressMarks", "SanitizeInput"}));
  // The vector still holds the names from the first run, and the callback below only appends.
  steps.clear();
  PrepareWithTrace(u"ab", compiled, true,
                   [&](std::string_view step, const std::u16string&) { steps.emplace_back(step); });
  // SpellCharacters alone takes the place of the main path's steps between the character readings
  // and the first sanitizing.
  EXPECT_EQ(steps, (std::vector<std::string>{"NormalizeNumericSeparators", "ApplyCharacterReadings",
                                             "SpellCharacters", "SanitizeInput",
                                             "ConvertStressMarks", "SanitizeInput"}));
}

}  // namespace
}  // namespace tarnwick_helper
