#include "replacement/replacement_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "sequential_replacement.h"
#include "stages/stages.h"

namespace tarnwick_helper {
namespace {

// Printable form of a text: ASCII as is, everything else as \uXXXX.
std::string Show(const std::u16string& text) {
  std::string shown;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      shown += escaped;
    }
  }
  return shown;
}

std::string Show(const std::u16string& text, const std::vector<TextPair>& pairs) {
  std::string shown = "text \"" + Show(text) + "\", pairs";
  for (const TextPair& pair : pairs)
    shown += " \"" + Show(pair.key) + "\"->\"" + Show(pair.value) + "\"";
  return shown;
}

// The order in which transliteration applies its pairs.
std::vector<TextPair> LongestKeysFirst(std::vector<TextPair> pairs) {
  std::stable_sort(pairs.begin(), pairs.end(), [](const TextPair& a, const TextPair& b) {
    return a.key.size() > b.key.size();
  });
  return pairs;
}

struct ReplacementCase {
  std::u16string text;
  std::vector<TextPair> pairs;
  std::u16string result;
};

TEST(ReplacementSet, FollowsTheRulesOfReplacingInTurn) {
  const ReplacementCase cases[] = {
      {u"", {{u"a", u"b"}}, u""},
      {u"abc", {}, u"abc"},
      // Case-insensitive; the value keeps its own case.
      {u"Кот и КОТ", {{u"кот", u"пёс"}}, u"пёс и пёс"},
      {u"I love NEW YORK", {{u"new york", u"Нью-Йорк"}}, u"I love Нью-Йорк"},
      // A value holding its own key is inserted once per occurrence.
      {u"ab", {{u"a", u"aa"}}, u"aab"},
      {u"aaa", {{u"a", u"aa"}}, u"aaaaaa"},
      // Left to right, without overlap.
      {u"aaa", {{u"aa", u"X"}}, u"Xa"},
      {u"aaaaa", {{u"aa", u"a"}}, u"aaa"},
      // The pass resumes after the deletion: the new "ab" is not its own.
      {u"aabb", {{u"ab", u""}}, u"ab"},
      // ...but a later entry with the same key finds it.
      {u"aabb", {{u"ab", u""}, {u"AB", u"x"}}, u"x"},
      {u"aaaa", {{u"aa", u"a"}, {u"aa", u"a"}}, u"a"},
      // Later entries see earlier values, inside them and across borders.
      {u"a", {{u"a", u"b"}, {u"b", u"c"}}, u"c"},
      {u"a", {{u"b", u"c"}, {u"a", u"b"}}, u"b"},
      {u"ab", {{u"a", u"1"}, {u"ab", u"2"}}, u"1b"},
      {u"xay", {{u"a", u"bc"}, {u"xb", u"1"}, {u"cy", u"2"}}, u"12"},
      {u"abcd", {{u"bc", u"X"}, {u"aXd", u"ok"}}, u"ok"},
      {u"abab", {{u"ab", u"ba"}, {u"ba", u"c"}}, u"cc"},
      {u"aXa", {{u"a", u""}, {u"x", u"y"}}, u"y"},
      // Of keys differing in case the first wins, unless its value holds
      // the key.
      {u"Кот", {{u"кот", u"пёс"}, {u"КОТ", u"cat"}}, u"пёс"},
      {u"Кот", {{u"кот", u"кот!"}, {u"КОТ", u"x"}}, u"x!"},
      // Spaces in keys are significant.
      {u" до свидания до ", {{u"до ", u"X"}}, u" Xсвидания X"},
      {u" a b ", {{u" a ", u"_"}, {u" b", u"B"}}, u"_b "},
      // Empty keys are skipped; keys longer than the text do nothing.
      {u"abc", {{u"", u"x"}, {u"b", u"y"}}, u"ayc"},
      {u"ab", {{u"abcd", u"x"}, {u"b", u"y"}}, u"ay"},
      // Units that no key holds part the text into stretches read on their
      // own: values that bring such units, or that empty a stretch, and
      // stretches at either end or with no occurrence.
      {u"ab-ab ab", {{u"ab", u"x y"}, {u"y", u"z"}}, u"x z-x z x z"},
      {u"ab-cd-ab", {{u"ab", u""}, {u"cd", u"!"}}, u"-!-"},
      {u"ab-cd-ab", {{u"ab", u""}, {u"-cd-", u"!"}}, u"!"},
      {u"-ab-", {{u"b", u"a-b"}, {u"aa", u"c"}}, u"-c-b-"},
      {u"ab", {{u"ab", u"-"}, {u"-", u"+"}}, u"+"},
      {u"qq ab qq", {{u"ab", u"ba"}, {u"ba", u"c"}}, u"qq c qq"},
      // Every unit is an ordinary unit, NUL and U+FFFF included.
      {std::u16string(u"a\0b\uFFFF", 4),
       {{std::u16string(u"\0", 1), u"-"}, {u"\uFFFF", u"!"}},
       u"a-b!"},
  };
  for (const ReplacementCase& c : cases) {
    SCOPED_TRACE(Show(c.text, c.pairs));
    EXPECT_EQ(Show(ReplacementSet(c.pairs).Apply(c.text)), Show(c.result));
    EXPECT_EQ(Show(sequential::ReplaceInTurn(c.text, c.pairs)), Show(c.result));
  }
}

TEST(ReplacementSet, AppliesTransliterationOrder) {
  const std::vector<TextPair> sh_first = {{u"sh", u"ш"}, {u"s", u"с"}, {u"h", u"х"}};
  const std::vector<TextPair> sh_last = {{u"h", u"х"}, {u"s", u"с"}, {u"sh", u"ш"}};
  const ReplacementCase cases[] = {
      {u"Shah", sh_first, u"шaх"},
      {u"fish", sh_first, u"fiш"},
      {u"Shah", sh_last, u"шaх"},
      {u"SHS", sh_last, u"шс"},
      {u"a", {{u"a", u"b"}, {u"b", u"c"}}, u"c"},
      {u"a", {{u"b", u"c"}, {u"a", u"b"}}, u"b"},
      {u"schs", {{u"s", u"с"}, {u"sch", u"щ"}}, u"щс"},
  };
  for (const ReplacementCase& c : cases) {
    SCOPED_TRACE(Show(c.text, c.pairs));
    EXPECT_EQ(Show(ReplacementSet(LongestKeysFirst(c.pairs)).Apply(c.text)), Show(c.result));
  }
}

// The pairs in the order of the pointers given, an empty key skipped.
TEST(ReplacementSet, TakesThePairsInTheOrderOfThePointers) {
  const std::vector<TextPair> pairs = {{u"ab", u"b"}, {u"", u"z"}, {u"B", u"ba"}, {u"aa", u""}};
  std::vector<const TextPair*> order;
  for (const TextPair& pair : pairs) order.push_back(&pair);
  std::reverse(order.begin(), order.end());
  const std::vector<TextPair> reversed(pairs.rbegin(), pairs.rend());
  for (const std::u16string text : {u"", u"aab", u"abba aab", u"BAAB"}) {
    SCOPED_TRACE(Show(text));
    EXPECT_EQ(Show(ReplacementSet(order).Apply(text)),
              Show(sequential::ReplaceInTurn(text, reversed)));
  }
}

// One pair: every case-insensitive occurrence of its key, left to right.
std::u16string ReplaceOne(const std::u16string& text, const std::u16string& key,
                          const std::u16string& value) {
  return ReplacementSet(std::vector<TextPair>{{key, value}}).Apply(text);
}

struct ReplaceCase {
  std::u16string text;
  std::u16string key;
  std::u16string value;
  std::u16string out;
};

TEST(ReplacementSet, OnePairReplacesLeftToRightResumingAfterTheValue) {
  const ReplaceCase cases[] = {
      {u"", u"a", u"b", u""},
      {u"abc", u"", u"x", u"abc"},
      {u"abc", u"abcd", u"x", u"abc"},
      {u"abc", u"d", u"x", u"abc"},
      {u"ABC", u"abc", u"x", u"x"},
      {u"ЁЖИК ёжик", u"ёжик", u"Ёж", u"Ёж Ёж"},
      {u"aaa", u"aa", u"b", u"ba"},
      {u"aaaa", u"aa", u"b", u"bb"},
      {u"aaa", u"a", u"aa", u"aaaaaa"},
      // After a deletion the new 'ab' that straddles the cut is not matched.
      {u"aabb", u"ab", u"", u"ab"},
      {u"abab", u"ab", u"", u""},
      // A border of the key must not lose a match that follows a near miss.
      {u"aabaabaaab", u"aaab", u"X", u"aabaabX"},
      {u"abababc", u"ababc", u"X", u"abX"},
      {u"x sh", u" SH", u"!", u"x!"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceOne(c.text, c.key, c.value), c.out);
}

TEST(ReplacementSet, OnePairOverALongAdversarialText) {
  std::u16string text(200000, u'a');
  // Compared as a whole so that a failure does not print a megabyte.
  EXPECT_TRUE(ReplaceOne(text, u"aaaaab", u"x") == text);
  text.back() = u'B';
  EXPECT_TRUE(ReplaceOne(text, u"aaaaab", u"x") == std::u16string(199994, u'a') + u"x");
  std::u16string doubled;
  for (int i = 0; i < 200000; ++i) doubled += u"bc";
  EXPECT_TRUE(ReplaceOne(std::u16string(200000, u'A'), u"a", u"bc") == doubled);
}

// ---- Random lists against the literal rules ------------------------------

struct Shape {
  const char* name;
  std::u16string alphabet;
  std::size_t max_pairs;
  std::size_t max_key;
  std::size_t max_value;
  std::size_t value_slack;  // how much longer than its key a value may be
  std::size_t max_text;
  int cases;
};

// Keys and values from a small alphabet, so that keys overlap and values
// make keys often; lists with duplicates, case variants, empty values and
// values that hold their own or later keys; texts made mostly of keys.
class CaseMaker {
 public:
  CaseMaker(const Shape& shape, std::uint32_t seed) : shape_(shape), rng_(seed) {}

  std::vector<TextPair> Pairs() {
    std::vector<TextPair> pairs(Between(1, shape_.max_pairs));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      pairs[i].key = i > 0 && Chance(15) ? WithCaseChanged(pairs[Below(i)].key)
                                         : Random(Between(1, Between(1, shape_.max_key)));
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      pairs[i].value = Value(pairs, i).substr(0, pairs[i].key.size() + shape_.value_slack);
    }
    return pairs;
  }

  std::u16string Text(const std::vector<TextPair>& pairs) {
    const std::size_t size = Between(0, shape_.max_text);
    std::u16string text;
    while (text.size() < size) {
      const TextPair& pair = pairs[Below(pairs.size())];
      const int kind = static_cast<int>(Below(10));
      if (kind < 5) {
        text += WithCaseChanged(pair.key);
      } else if (kind < 7) {
        text += pair.value;
      } else {
        text += Random(Between(1, 3));
      }
    }
    return text;
  }

 private:
  std::u16string Value(const std::vector<TextPair>& pairs, std::size_t i) {
    const int kind = static_cast<int>(Below(20));
    if (kind < 3) return u"";
    if (kind < 8 && i + 1 < pairs.size()) {  // a chain: pieces of later keys
      std::u16string value;
      for (std::size_t n = Between(1, 2); n > 0; --n) {
        const std::u16string& later = pairs[Between(i + 1, pairs.size() - 1)].key;
        const std::size_t from = Below(later.size());
        value += later.substr(from, Between(1, later.size() - from));
        if (Chance(30)) value += Random(1);
      }
      return value;
    }
    if (kind < 10) return Random(Below(2)) + pairs[i].key + Random(Below(2));
    return Random(Between(1, shape_.max_value));
  }

  std::u16string Random(std::size_t size) {
    std::u16string text;
    for (std::size_t n = 0; n < size; ++n) text += shape_.alphabet[Below(shape_.alphabet.size())];
    return text;
  }

  std::u16string WithCaseChanged(std::u16string text) {
    for (char16_t& c : text) {
      if (!Chance(30)) continue;
      if ((c >= u'a' && c <= u'z') || (c >= 0x0430 && c <= 0x044F))
        c = static_cast<char16_t>(c - 32);
      else if ((c >= u'A' && c <= u'Z') || (c >= 0x0410 && c <= 0x042F))
        c = static_cast<char16_t>(c + 32);
    }
    return text;
  }

  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  std::size_t Between(std::size_t low, std::size_t high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }

  const Shape& shape_;
  std::mt19937 rng_;
};

// The literal result, or false when the text grows past `limit` units on
// the way (values that hold their keys can double it with every pair).
bool SequentialResult(std::u16string text, const std::vector<TextPair>& pairs, std::size_t limit,
                      std::u16string& result) {
  for (const TextPair& pair : pairs) {
    text = sequential::ReplaceAllFolded(std::move(text), pair.key, pair.value);
    if (text.size() > limit) return false;
  }
  result = std::move(text);
  return true;
}

const Shape kShapes[] = {
    {"two letters", u"ab", 8, 3, 4, 9, 40, 12000},
    {"letters in two cases and a space", u"aAbB ", 10, 4, 5, 9, 60, 8000},
    {"Russian letters and a space", u"аАбБвё ", 10, 4, 5, 9, 60, 6000},
    {"Latin and Greek", u"xyXYσΣ", 10, 3, 4, 9, 60, 4000},
    {"medium lists", u"abcAB ", 80, 5, 6, 1, 400, 1000},
    {"large lists", u"abcdefABC ", 2500, 8, 8, 0, 3000, 40},
};

TEST(ReplacementSet, AgreesWithTheLiteralRulesOnRandomLists) {
  int compared = 0;
  int skipped = 0;
  for (const Shape& shape : kShapes) {
    for (int n = 0; n < shape.cases; ++n) {
      CaseMaker maker(shape, static_cast<std::uint32_t>(n));
      const std::vector<TextPair> pairs = maker.Pairs();
      const std::u16string text = maker.Text(pairs);
      // Both orders the library uses: the dictionary's and transliteration's.
      for (const std::vector<TextPair>& order : {pairs, LongestKeysFirst(pairs)}) {
        std::u16string expected;
        if (!SequentialResult(text, order, 20000, expected)) {
          ++skipped;
          continue;
        }
        ++compared;
        const std::u16string actual = ReplacementSet(order).Apply(text);
        if (actual != expected) {
          ADD_FAILURE() << shape.name << " case " << n << ": " << Show(text, order)
                        << "\n  expected \"" << Show(expected) << "\"\n  actual   \""
                        << Show(actual) << "\"";
          return;
        }
      }
    }
  }
  // The skipped cases must stay a small share, or the test checks little.
  EXPECT_LT(skipped * 50, compared);
}

// Many keys that are suffixes and prefixes of one another, over runs where
// every position holds several of them, with values that rebuild them.
TEST(ReplacementSet, AgreesOnNestedKeysOverLongRuns) {
  std::vector<TextPair> pairs;
  for (std::size_t n = 40; n >= 1; --n) {
    pairs.push_back({std::u16string(n, u'a'), n % 3 == 0 ? u"" : std::u16string(n % 5, u'A')});
    pairs.push_back({std::u16string(n, u'a') + u"b", u"ba"});
  }
  const std::u16string texts[] = {std::u16string(5000, u'a'),
                                  std::u16string(2000, u'a') + u"b" + std::u16string(2999, u'a')};
  for (const std::vector<TextPair>& order : {pairs, LongestKeysFirst(pairs)}) {
    const ReplacementSet set(order);
    for (const std::u16string& text : texts) {
      EXPECT_TRUE(set.Apply(text) == sequential::ReplaceInTurn(text, order));
    }
  }
}

}  // namespace
}  // namespace tarnwick_helper
