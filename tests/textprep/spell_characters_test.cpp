#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/working_profile.h"
#include "stages/stages.h"

namespace tarnwick_helper {
namespace {

struct SpellCase {
  std::u16string in;
  std::vector<TextPair> latin;
  std::vector<TextPair> single_latin;
  std::u16string out;
};

std::u16string Spell(const std::u16string& text, const std::vector<TextPair>& latin,
                     const std::vector<TextPair>& single_latin) {
  Profile p;
  p.latin = latin;
  p.single_latin = single_latin;
  const WorkingProfile w(p);
  const ReadingMap letters = BuildReadingMap(w.single_latin);
  return SpellCharacters(text, w, letters);
}

TEST(SpellCharacters, EveryCharacterBecomesAnItem) {
  const SpellCase cases[] = {
      {u"", {}, {}, u""},
      {u"a", {}, {}, u"a"},
      {u"ab", {}, {}, u"a b"},
      // The Latin pair matches the letter whatever its case; the letter
      // without a pair comes back as it is.
      {u"ab", {{u"A", u"эй"}}, {}, u"эй b"},
      {u"aAa", {{u"a", u"эй"}}, {}, u"эй эй эй"},
      {u"aAa", {}, {}, u"a A a"},
      // The letter goes through the whole list: longer keys cannot match,
      // and a later pair sees an earlier value.
      {u"s", {{u"sh", u"ш"}, {u"s", u"с"}}, {}, u"с"},
      {u"aB", {{u"a", u"b"}, {u"b", u"c"}}, {}, u"c c"},
      // A single-letter reading comes before the Latin list.
      {u"xX", {{u"x", u"кс"}}, {{u"X", u"икс"}}, u"икс икс"},
      // An empty reading drops the letter but keeps its separators.
      {u"xy", {}, {{u"x", u""}}, u" y"},
      // б, в, к, с in either case take their letter readings.
      {u"к", {}, {}, u"ка"},
      {u"К", {}, {}, u"ка"},
      {u"бВкС", {}, {}, u"бэ вэ ка эс"},
      {u"к", {}, {{u"К", u"кэй"}}, u"кэй"},
      {u"аб", {}, {{u"б", u""}}, u"а "},
      // Everything else is passed on unchanged.
      {u"г", {}, {}, u"г"},
      {u"Ё", {}, {}, u"Ё"},
      {u"ё", {}, {}, u"ё"},
      {u"a b", {}, {}, u"a   b"},
      {u"1,5", {}, {}, u"1 , 5"},
      {u"\u0301\uE000", {}, {}, u"\u0301 \uE000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Spell(c.in, c.latin, c.single_latin), c.out);
}

TEST(SpellCharacters, LongTextOfMixedLetters) {
  std::u16string text;
  std::u16string expected;
  for (int i = 0; i < 50000; ++i) {
    text += u"a\u041Azг\u004B";  // Cyrillic К, Latin K
    expected += i == 0 ? u"эй ка z г K" : u" эй ка z г K";
  }
  // Compared as a whole so that a failure does not print a megabyte.
  EXPECT_TRUE(Spell(text, {{u"shch", u"щ"}, {u"A", u"эй"}}, {}) == expected);
}

}  // namespace
}  // namespace tarnwick_helper
