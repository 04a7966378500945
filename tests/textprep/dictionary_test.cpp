#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/stages.h"

namespace tarnwick_helper {
namespace {

std::u16string Apply(std::u16string_view text, const std::vector<TextPair>& dictionary) {
  return ApplyDictionary(text, ReplacementSet(dictionary));
}

struct DictionaryCase {
  std::u16string in;
  std::vector<TextPair> dictionary;
  std::u16string out;
};

TEST(Dictionary, ReplacesKeysInListOrder) {
  const DictionaryCase cases[] = {
      // Nothing to do: no guard spaces are added.
      {u"", {{u"a", u"b"}}, u""},
      {u" a ", {}, u" a "},
      // Case-insensitive match; the value keeps its own case.
      {u"i love NEW YORK", {{u"new york", u"Нью-Йорк"}}, u"i love Нью-Йорк"},
      {u"Кот и КОТ", {{u"кот", u"пёс"}}, u"пёс и пёс"},
      // Keys match inside words too.
      {u"подкотик", {{u"кот", u"X"}}, u"подXик"},
      // An empty value deletes the key; an empty key is skipped.
      {u"abcab", {{u"ab", u""}}, u"c"},
      {u"abc", {{u"", u"x"}, {u"b", u"y"}}, u"ayc"},
      // A value that holds its key is inserted once per occurrence.
      {u"ab", {{u"a", u"aa"}}, u"aab"},
      // Left to right without overlap.
      {u"aaa", {{u"aa", u"X"}}, u"Xa"},
      // A later entry sees the values of earlier ones; no reordering by length.
      {u"a", {{u"a", u"b"}, {u"b", u"c"}}, u"c"},
      {u"ab", {{u"a", u"1"}, {u"ab", u"2"}}, u"1b"},
      // Keys that differ only in case: the first one wins...
      {u"Кот", {{u"кот", u"пёс"}, {u"КОТ", u"cat"}}, u"пёс"},
      // ...unless its value holds the key again.
      {u"Кот", {{u"кот", u"кот!"}, {u"КОТ", u"x"}}, u"x!"},
      // A key with a leading space consumes the guard space at the start;
      // nothing is then removed at that end.
      {u"кот", {{u" ко", u"X"}}, u"Xт"},
      // A key with a trailing space matches at the end thanks to the guard.
      {u"до свидания до", {{u"до ", u"X"}}, u"Xсвидания X"},
      // Both guards consumed.
      {u"a", {{u" a ", u""}}, u""},
      // One of two spaces at an end survives the guard removal.
      {u" a", {{u"zz", u"y"}}, u" a"},
      {u"a  ", {{u"zz", u"y"}}, u"a  "},
      // Only a plain space is removed as a guard.
      {u"a", {{u"a ", u"b\t"}}, u"b\t"},
      {u"a", {{u" a", u"\tb"}}, u"\tb"},
      // A key longer than the text does nothing.
      {u"ab", {{u"abcd", u"x"}}, u"ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(Apply(c.in, c.dictionary), c.out);
}

TEST(Dictionary, LongTextWithManyMatchesAndAPeriodicKey) {
  const std::u16string run_of_a(200000, u'a');
  // The near-miss key would make a naive search quadratic; the second entry
  // then rewrites every unit.
  // Compared as a whole so that a failure does not print a megabyte.
  EXPECT_TRUE(Apply(run_of_a, {{u"aaaaab", u"x"}, {u"A", u"bb"}}) == std::u16string(400000, u'b'));

  std::u16string pairs;
  for (int i = 0; i < 100000; ++i) pairs += u"Ab";
  EXPECT_TRUE(Apply(pairs, {{u"ab", u"c"}}) == std::u16string(100000, u'c'));
}

TEST(Dictionary, ManyEntriesOnAShortText) {
  std::vector<TextPair> dictionary;
  for (int i = 0; i < 5000; ++i)
    dictionary.push_back({u"key" + std::u16string(i % 40, u'x'), u"v"});
  dictionary.push_back({u"кот", u"пёс"});
  EXPECT_EQ(Apply(u"Кот", dictionary), u"пёс");
}

}  // namespace
}  // namespace tarnwick_helper
