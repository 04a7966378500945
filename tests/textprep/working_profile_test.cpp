#include "working_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "letter_readings.h"
#include "tarnwick_helper.h"
#include "text_pairs.h"

namespace tarnwick_helper {
namespace {

using Words = std::vector<std::u16string>;
const Pairs kDefaults = {{u"б", u"бэ"}, {u"в", u"вэ"}, {u"к", u"ка"}, {u"с", u"эс"}};

TEST(WorkingProfile, NormalisesPositionListsOnly) {
  Profile p;
  p.prepositions = {u" В ", u"в", u"  ", u"\tВо  Время\n", u""};
  p.postpositions = {u"", u"ЖЕ\t", u"Ли", u"\n"};
  p.dictionary = {{u" Ключ ", u"Значение"}};
  const WorkingProfile w(p);
  EXPECT_EQ(w.prepositions, (Words{u"в", u"в", u"во  время"}));
  EXPECT_EQ(w.postpositions, (Words{u"же", u"ли"}));
  // The dictionary is compiled as it stands: its key keeps its spaces.
  EXPECT_EQ(w.dictionary.Apply(u"x ключ y"), u"xЗначениеy");
  EXPECT_EQ(w.dictionary.Apply(u"ключ"), u"ключ");
  // The caller's profile is only read.
  EXPECT_EQ(p.prepositions.size(), 5u);
  EXPECT_EQ(p.dictionary[0].key, u" Ключ ");
  EXPECT_TRUE(p.single_latin.empty());
}

TEST(WorkingProfile, AddsTheDefaultLetterReadingsWhereMissing) {
  const struct {
    Pairs single_latin;
    Pairs expected;
  } cases[] = {
      {{}, kDefaults},
      {{{u"x", u"икс"}},
       {{u"x", u"икс"}, {u"б", u"бэ"}, {u"в", u"вэ"}, {u"к", u"ка"}, {u"с", u"эс"}}},
      // A capital key counts as the same letter: its reading is kept.
      {{{u"В", u"X"}}, {{u"В", u"X"}, {u"б", u"бэ"}, {u"к", u"ка"}, {u"с", u"эс"}}},
      // The comparison does not trim, so a padded key does not count.
      {{{u" в", u"X"}},
       {{u" в", u"X"}, {u"б", u"бэ"}, {u"в", u"вэ"}, {u"к", u"ка"}, {u"с", u"эс"}}},
      {{{u"С", u""}, {u"к", u"кей"}}, {{u"С", u""}, {u"к", u"кей"}, {u"б", u"бэ"}, {u"в", u"вэ"}}},
  };
  for (const auto& c : cases) {
    Profile p;
    p.single_latin = c.single_latin;
    const WorkingProfile w(p);
    ExpectPairs(w.single_latin, c.expected);
  }
}

TEST(WorkingProfile, LetterMapFollowsListOrderAndTrimming) {
  const struct {
    Pairs single_latin;
    char16_t letter;
    std::u16string reading;
  } cases[] = {
      {{{u"В", u"X"}}, u'в', u"X"},
      {{{u" в", u"X"}}, u'в', u"вэ"},  // the appended default comes later and wins
      {{{u"в", u"1"}, {u"В", u"2"}}, u'в', u"2"},
      {{}, u'с', u"эс"},
  };
  for (const auto& c : cases) {
    Profile p;
    p.single_latin = c.single_latin;
    const WorkingProfile w(p);
    const ReadingMap map = BuildReadingMap(w.single_latin);
    EXPECT_EQ(FindCharReading(map, c.letter), std::optional<std::u16string_view>(c.reading));
  }
}

}  // namespace
}  // namespace tarnwick_helper
