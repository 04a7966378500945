/*
 * Checks the tables behind letter reading: adding a default to a list, turning a list into a map
 * looked up by character, and the fixed names of consonants. Keys are compared folded in both list
 * functions, but just BuildReadingMap trims them. A key with a stray blank therefore does not hold
 * back the default, which is then appended and, as the later entry, wins in the map.
 */
#include "profile/letter_readings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tarnwick_helper.h"
#include "text_pairs.h"

namespace tarnwick_helper {
namespace {

TEST(LetterReadings, AddDefaultLetterReadingComparesFoldedUntrimmedKeys) {
  const struct {
    Pairs list;
    std::u16string key;
    bool added;
  } cases[] = {
      {{}, u"б", true},
      {{{u"Б", u"1"}}, u"б", false},
      {{{u"б", u"1"}}, u"Б", false},
      {{{u"b", u"1"}}, u"B", false},
      {{{u"бб", u"1"}}, u"б", true},
      {{{u"б ", u"1"}}, u"б", true},
      {{{u"x", u"1"}, {u"Ё", u"2"}}, u"ё", false},
  };
  for (const auto& c : cases) {
    // The function changes the list it is given, so it works on a copy and the case's own list
    // remains the base for the expected one.
    Pairs list = c.list;
    AddDefaultLetterReading(list, c.key, u"value");
    Pairs expected = c.list;
    if (c.added) expected.push_back({c.key, u"value"});
    ExpectPairs(list, expected);
  }
}

TEST(LetterReadings, BuildReadingMapKeepsTheLastTrimmedFoldedKey) {
  const Pairs list = {
      {u"x", u"1"}, {u"X", u"2"},  {u" Y\t", u"y!"}, {u"  ", u"blank"},
      {u"z", u""},  {u"Ё", u"йо"}, {u"ab", u"ab!"},
  };
  const ReadingMap map = BuildReadingMap(list);
  const struct {
    char16_t c;
    std::optional<std::u16string> reading;
  } cases[] = {
      {u'x', u"2"},         {u'X', u"2"},         {u'y', u"y!"}, {u'Y', u"y!"},
      {u'z', u""},          {u'ё', u"йо"},        {u'Ё', u"йо"}, {u' ', std::nullopt},
      {u'a', std::nullopt}, {u'q', std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = FindCharReading(map, c.c);
    // Presence is compared first, because z has an empty reading while q has none, and because
    // c.reading may be dereferenced only when it is set.
    ASSERT_EQ(found.has_value(), c.reading.has_value()) << int(c.c);
    if (found) {
      EXPECT_EQ(*found, *c.reading) << int(c.c);
    }
  }
  EXPECT_TRUE(BuildReadingMap({{u"  ", u"blank"}, {u"\t", u"tab"}}).empty());
  EXPECT_TRUE(BuildReadingMap({}).empty());
}

TEST(LetterReadings, ConsonantNameCoversExactlyTheRussianConsonants) {
  const struct {
    char16_t c;
    const char16_t* name;
  } named[] = {
      {u'б', u"бэ"}, {u'в', u"вэ"}, {u'г', u"гэ"}, {u'д', u"дэ"}, {u'ж', u"жэ"}, {u'з', u"зэ"},
      {u'к', u"ка"}, {u'л', u"эл"}, {u'м', u"эм"}, {u'н', u"эн"}, {u'п', u"пэ"}, {u'р', u"эр"},
      {u'с', u"эс"}, {u'т', u"тэ"}, {u'ф', u"эф"}, {u'х', u"ха"}, {u'ц', u"цэ"}, {u'ч', u"че"},
      {u'ш', u"ша"}, {u'щ', u"ща"}, {u'Б', u"бэ"}, {u'Щ', u"ща"}, {u'Т', u"тэ"},
  };
  for (const auto& c : named) {
    EXPECT_EQ(ConsonantName(c.c), std::optional<std::u16string_view>(c.name)) << int(c.c);
  }
  // й gets no name, just like the vowels and the hard and soft signs, so callers must be ready for
  // an empty result.
  for (const char16_t c : {u'а', u'е', u'ё', u'Ё', u'и', u'й', u'Й', u'о', u'у', u'ы', u'ъ', u'ь',
                           u'э', u'ю', u'я', u'b', u'B', u'5', u' '}) {
    EXPECT_EQ(ConsonantName(c), std::nullopt) << int(c);
  }
}

}  // namespace
}  // namespace tarnwick_helper
