/*
 * Checks how letters standing alone are read aloud: which give way to a reading, and which stay
 * because they serve as a preposition or postposition. Options turn into a Profile, that into a
 * WorkingProfile, and the reading map has to be built from the working profile's letter list
 * before ReadIsolatedLetters runs. The decision to keep a letter is also asked directly, position
 * by position, through adposition_letters.ServesAt. ReadIsolatedLatinLetters needs just the map,
 * so its tests do without a working profile except where they want the default readings.
 */
#include "profile/adposition_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/working_profile.h"
#include "stages/stages.h"
#include "tarnwick_helper.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {
namespace {

constexpr char16_t kJ = kJoinMark;

// Both flags default to false, so a case that gives just the two lists does not accept a number as
// the neighbour word.
struct Options {
  std::vector<std::u16string> prepositions;
  std::vector<std::u16string> postpositions;
  bool prepositions_to_numbers = false;
  bool postpositions_to_numbers = false;
};

Profile MakeProfile(const Options& o) {
  Profile p;
  p.prepositions = o.prepositions;
  p.postpositions = o.postpositions;
  p.join_prepositions_to_numbers = o.prepositions_to_numbers;
  p.join_postpositions_to_numbers = o.postpositions_to_numbers;
  // The key C is stored in upper case while the cases use a lower-case c, so "ab c" giving "ab си"
  // also depends on keys being folded.
  p.single_latin = {{u"x", u"икс"}, {u"C", u"си"}};
  return p;
}

// ReadIsolatedLetters over a profile with the given lists and the default
// letter readings plus x and c.
std::u16string Read(const std::u16string& text, const Options& o) {
  const Profile p = MakeProfile(o);
  const WorkingProfile w(p);
  // The list comes from the working profile because the default Russian readings are already in
  // it; p.single_latin holds just x and C.
  const ReadingMap letters = BuildReadingMap(w.single_latin);
  return ReadIsolatedLetters(text, w, letters);
}

const Options kPrepositionV{{u"в"}, {}};

TEST(ReadIsolatedLetters, ReadsLoneLettersUnlessTheyServeAsAdpositions) {
  // A letter in the list stays only if a word follows across blanks or a join mark. A quote,
  // bracket, comma or digit in between ends the search, so "в (дом)" becomes "вэ (дом)". Digits
  // and combining accents are not letters, so "5в5" still holds a lone letter. г stays as it is
  // although ConsonantName has a name for it: this stage reads fewer letters than that table
  // covers.
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"", u""},
      {u"в доме", u"в доме"},
      {std::u16string(u"в") + kJ + u"доме", std::u16string(u"в") + kJ + u"доме"},
      {u"пункт в", u"пункт вэ"},
      {u"в 5", u"вэ 5"},
      {u"\u00ABв\u00BB доме", u"\u00ABвэ\u00BB доме"},
      {u"в\u00BB дом", u"вэ\u00BB дом"},
      {u"(в) дом", u"(вэ) дом"},
      {u"в (дом)", u"вэ (дом)"},
      {u"В доме", u"В доме"},
      {u"В", u"вэ"},
      {u"б к с", u"бэ ка эс"},
      {u"Б, К, С", u"бэ, ка, эс"},
      {u"x", u"икс"},
      {u"X", u"икс"},
      {u"z", u"z"},
      {u"xy", u"xy"},
      {u"ab c", u"ab си"},
      {u"xж", u"xж"},
      {u"жx", u"жx"},
      {u"г", u"г"},
      {u"я", u"я"},
      {u"Ё", u"Ё"},
      {u"в\u0301", u"вэ\u0301"},
      {u"\u0301в", u"\u0301вэ"},
      {u"5в5", u"5вэ5"},
      {std::u16string(u"x") + kJ + u"y", std::u16string(u"икс") + kJ + u"y"},
      {u"к дому", u"ка дому"},  // к is not in the list
      {u"в\t\nдоме", u"в\t\nдоме"},
      {u"в , дом", u"вэ , дом"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.in, kPrepositionV), c.out);
}

TEST(ReadIsolatedLetters, OptionsAndPostpositionsKeepTheLetter) {
  // A postposition looks backward for its word, so a quote behind the letter does no harm ("дом
  // в»"), while one before it cuts the letter off ("«в"). In "с в дом" the neighbour of с is в,
  // itself a single letter, and that is word enough to keep с.
  const struct {
    std::u16string in;
    Options options;
    std::u16string out;
  } cases[] = {
      {u"в 5", {{u"в"}, {}, true, false}, u"в 5"},
      {u"5 в", {{}, {u"в"}, false, false}, u"5 вэ"},
      {u"5 в", {{}, {u"в"}, false, true}, u"5 в"},
      {u"дом в", {{}, {u"в"}}, u"дом в"},
      {u"дом в\u00BB", {{}, {u"в"}}, u"дом в\u00BB"},
      {u"дом \u00ABв", {{}, {u"в"}}, u"дом \u00ABвэ"},
      {u"дом, в", {{}, {u"в"}}, u"дом, вэ"},
      {u"в доме", {}, u"вэ доме"},
      {u"с в дом", {{u"с", u"в"}, {}}, u"с в дом"},
      {u"во дом", {{u"в"}, {}}, u"во дом"},
      {u"с дом", {{u"со"}, {}}, u"эс дом"},  // only one-letter entries can match
  };
  // The streamed number is the case's index in the table, taken from the pointer difference, so
  // that a failure names its row.
  for (const auto& c : cases) EXPECT_EQ(Read(c.in, c.options), c.out) << int(&c - cases);
}

TEST(ReadIsolatedLetters, UsesReadingsAsStoredThenConsonantNames) {
  Profile p;
  p.single_latin = {{u"В", u"ВЭ!"}, {u"x", u""}};
  const WorkingProfile w(p);
  const ReadingMap letters = BuildReadingMap(w.single_latin);
  // Folding applies to the key alone: lower-case в finds the entry for В, and the reading keeps
  // its capitals.
  EXPECT_EQ(ReadIsolatedLetters(u"в", w, letters), u"ВЭ!");
  EXPECT_EQ(ReadIsolatedLetters(u"a x b", w, letters), u"a  b");  // empty reading drops x

  // Without map entries the Russian letters fall back to their names and
  // Latin letters stay.
  const ReadingMap none;
  EXPECT_EQ(ReadIsolatedLetters(u"в, к; С. x", w, none), u"вэ, ка; эс. x");
}

// No number flags are set here, and ж is a postposition only, so "в 5" and "5 ж" fail with these
// options and pass in the rows that switch the matching flag on.
const Options kAdpositions{{u"в", u"Ё"}, {u"ж"}};

TEST(OneLetterAdpositions, DecidesFromNeighboursQuotesAndLists) {
  // A position past the end, or one that is not on a letter, must answer false and not read
  // outside the text. Blanks and U+E000 may be mixed freely between the letter and its word, but
  // blanks alone are no word: "в   " and "   ж" both fail.
  const struct {
    std::u16string text;
    std::size_t pos;
    Options options;
    bool expected;
  } cases[] = {
      {u"в дом", 0, kAdpositions, true},
      {u"В дом", 0, kAdpositions, true},
      {u"Ё дом", 0, kAdpositions, true},  // a Cyrillic letter, though never a candidate
      {u"в дом", 5, kAdpositions, false},
      {u"в дом", 99, kAdpositions, false},
      {u"", 0, kAdpositions, false},
      {u"в дом", 1, kAdpositions, false},
      {u"в\u0301 дом", 1, kAdpositions, false},
      {u"x дом", 0, {{u"x"}, {}}, false},
      {u"в \uE000 \t дом", 0, kAdpositions, true},
      {u"в   ", 0, kAdpositions, false},
      {u"в", 0, kAdpositions, false},
      {u"в 5", 0, kAdpositions, false},
      {u"в 5", 0, {{u"в"}, {}, true, false}, true},
      {u"\"в дом", 1, kAdpositions, false},
      {u"в\" дом", 0, kAdpositions, false},
      {u"в\u201D дом", 0, kAdpositions, false},
      {u"в .дом", 0, kAdpositions, false},
      {u"дом ж", 4, kAdpositions, true},
      {u"дом\uE000Ж", 4, kAdpositions, true},
      {u"дом ж\"", 4, kAdpositions, true},
      {u"   ж", 3, kAdpositions, false},
      {u"ж", 0, kAdpositions, false},
      {u"5 ж", 2, kAdpositions, false},
      {u"5 ж", 2, {{}, {u"ж"}, false, true}, true},
      {u"дом в", 4, kAdpositions, false},
      {u"дом в", 4, {{}, {u"в"}}, true},
      // The preposition test fails (no word after), the postposition test runs.
      {u"дом в.", 4, {{u"в"}, {u"в"}}, true},
      // A quote after the letter skips only the preposition test.
      {u"дом в\u00BB дом", 4, {{u"в"}, {}}, false},
      {u"дом в\u00BB дом", 4, {{}, {u"в"}}, true},
      {u"дом. в", 5, {{}, {u"в"}}, false},
      {u"дом в дом", 4, {{u"во"}, {u"вв"}}, false},
  };
  for (const auto& c : cases) {
    const Profile p = MakeProfile(c.options);
    const WorkingProfile w(p);
    // The text is passed as it stands, with capitals, so ServesAt has to fold the letter itself
    // before it compares it with the lists.
    EXPECT_EQ(w.adposition_letters.ServesAt(c.text, c.pos), c.expected) << int(&c - cases);
  }
}

TEST(ReadIsolatedLetters, LongInputsGiveTheExpectedText) {
  // A letter before 200,000 spaces and then a word stays a preposition.
  const std::u16string spaces(200000, u' ');
  EXPECT_EQ(Read(u"в" + spaces + u"дом", kPrepositionV), u"в" + spaces + u"дом");
  // With no word behind the spaces the search runs to the end of the text and fails, so the letter
  // is read.
  EXPECT_EQ(Read(u"в" + spaces, kPrepositionV), u"вэ" + spaces);

  // Many candidates separated by long gaps: each is a preposition but the last.
  const std::u16string gap(1000, u' ');
  std::u16string text;
  std::u16string expected;
  for (int i = 0; i < 200; ++i) {
    // Each letter finds the next one as its word, so the first 199 stay. The last, at i = 199, has
    // just blanks behind it and becomes вэ.
    text += u"в" + gap;
    expected += (i + 1 < 200 ? u"в" : u"вэ") + gap;
  }
  EXPECT_EQ(Read(text, kPrepositionV), expected);

  // The same gaps as postposition tests, with join marks among the spaces.
  std::u16string marks(200000, kJ);
  EXPECT_EQ(Read(u"дом" + marks + u"в", {{}, {u"в"}}), u"дом" + marks + u"в");

  // 200,000 lone letters.
  std::u16string lone;
  std::u16string lone_read;
  for (int i = 0; i < 100000; ++i) {
    lone += u"x ";
    lone_read += u"икс ";
  }
  EXPECT_EQ(Read(lone, kPrepositionV), lone_read);
}

// The list goes into the map as given, without a working profile, so no default Russian readings
// are added.
std::u16string ReadLatin(const std::u16string& text, const std::vector<TextPair>& list) {
  const ReadingMap letters = BuildReadingMap(list);
  return ReadIsolatedLatinLetters(text, letters);
}

TEST(ReadIsolatedLatinLetters, ReadsLoneLatinLettersOnly) {
  const std::vector<TextPair> list = {{u"x", u"икс"}, {u"Y", u"игрек"}, {u"z", u""}};
  // A join mark parts letters as a blank does, so both x and y are read around it. An empty
  // reading and a missing one differ: z disappears and leaves its two blanks, while q stays.
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"", u""},
      {u"x", u"икс"},
      {u"X", u"икс"},
      {u"x.", u"икс."},
      {u"(x)", u"(икс)"},
      {u"xy", u"xy"},
      {u"xж", u"xж"},
      {u"жx", u"жx"},
      {u"5x", u"5икс"},
      {std::u16string(u"x") + kJ + u"y", std::u16string(u"икс") + kJ + u"игрек"},
      {u"x\u0301", u"икс\u0301"},
      {u"a z b", u"a  b"},  // an empty reading removes the letter
      {u"q", u"q"},
      {u"в к с", u"в к с"},  // Cyrillic letters are never read here
  };
  for (const auto& c : cases) EXPECT_EQ(ReadLatin(c.in, list), c.out);
}

TEST(ReadIsolatedLatinLetters, DependsOnlyOnTheMapHavingEntries) {
  EXPECT_EQ(ReadLatin(u"x в", {}), u"x в");
  // The four default Russian readings make the map non-empty, yet no Latin
  // letter has a reading.
  Profile p;
  const WorkingProfile w(p);
  EXPECT_EQ(ReadLatin(u"x в", w.single_latin), u"x в");
}

TEST(ReadIsolatedLatinLetters, LongInputsGiveTheExpectedText) {
  const std::vector<TextPair> list = {{u"x", u"икс"}};
  std::u16string text;
  std::u16string expected;
  for (int i = 0; i < 100000; ++i) {
    text += u"x ";
    expected += u"икс ";
  }
  EXPECT_EQ(ReadLatin(text, list), expected);
  // One run of 200,000 letters is a single word, so no x in it stands alone and the text must come
  // back unchanged.
  const std::u16string word(200000, u'x');
  EXPECT_EQ(ReadLatin(word, list), word);
}

}  // namespace
}  // namespace tarnwick_helper
