/*
 * Checks how separators between ASCII numbers are rewritten, and which positions count as core
 * notation. NormalizeNumericSeparators removes markup first and then reduces a recognised stretch
 * between two numbers to one colon or one hyphen. IsCoreNumericSeparator answers for a single
 * position and changes nothing. One test switches the process locale, because the class of
 * separator characters depends on it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tarnwick_helper.h"
#include "text/notation.h"

namespace tarnwick_helper {
namespace {

struct TextCase {
  std::u16string in;
  std::u16string out;
};

TEST(NormalizeNumericSeparators, WritesOneCanonicalSeparatorBetweenNumbers) {
  // A single colon stays a colon, while other runs, "::" included, become a hyphen. Blanks are
  // allowed around dashes and colons but not around a slash or plus, so "1 / 2" stays. "1 - - 2"
  // stays too, since a blank splits its run.
  const TextCase cases[] = {
      {u"10 : 30", u"10:30"},
      {u"10::30", u"10-30"},
      {u"1 \u2013 2", u"1-2"},
      {u"1\u20142", u"1-2"},
      {u"5 \u22123", u"5-3"},
      {u"1/2", u"1-2"},
      {u"2+2", u"2-2"},
      {u"2*2 3\\4 5#6 7~8 9_0", u"2-2 3-4 5-6 7-8 9-0"},
      {u"1 / 2", u"1 / 2"},
      {u"1 + 2", u"1 + 2"},
      {u"3.14 и 3,14", u"3.14 и 3,14"},
      {u"1 - 2 - 3", u"1-2-3"},
      {u"1 - - 2", u"1 - - 2"},
      {u"-5 и 5-", u"-5 и 5-"},
      {u"1\u2026\u22152", u"1-2"},
      {u"a-b 1-x x-1", u"a-b 1-x x-1"},
      {u"\uFF11-\uFF12", u"\uFF11-\uFF12"},  // only ASCII digits count
      {u"12:30:45", u"12:30:45"},
      {u"<b>10</b> : 30", u"10:30"},  // markup goes first
      {u"10 :\t30", u"10:30"},
      {u"", u""},
      {u" <br> \u200B ", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeNumericSeparators(c.in), c.out);
}

TEST(NormalizeNumericSeparators, LongRunsAreHandledInOnePass) {
  const std::u16string dashes(100000, u'-');
  EXPECT_EQ(NormalizeNumericSeparators(u"1" + dashes + u"2"), u"1-2");
  EXPECT_EQ(NormalizeNumericSeparators(u"1 " + dashes + u" 2"), u"1-2");
  // The character behind the run decides: with x in place of a digit, all the hyphens must be
  // kept.
  const std::u16string unfinished = u"1" + dashes + u"x";
  EXPECT_EQ(NormalizeNumericSeparators(unfinished), unfinished);
}

TEST(IsCoreNumericSeparator, NotationsThatStayWhole) {
  // The lone point of "3.14" counts only when decimal marks are asked for; two points in one
  // token, as in "1.2.3", count either way.
  const struct {
    std::u16string text;
    std::uint64_t pos;
    bool plain;
    bool with_decimal_marks;
  } cases[] = {
      {u"12:30", 2, true, true},
      {u"12 : 30", 3, false, false},
      {u"10-20", 2, true, true},
      {u"10\u201320", 2, false, false},  // only ASCII ':' and '-'
      {u"3.14", 1, false, true},
      {u"3,14", 1, false, true},
      {u"1.2.3", 1, true, true},
      {u"1.2.3", 3, true, true},
      {u"192.168.0.1", 7, true, true},
      {u"1.2 3.4", 1, false, true},  // each token has one point only
      {u"a.b", 1, false, false},
      {u"http://ex.org/a", 4, true, true},  // ':' inside a URL-like token
      {u"http://ex.org/a", 9, true, true},
      {u"http://ex.org/", 13, false, false},  // closes the token
      {u"www.ex.org", 3, true, true},
      {u"WwW.ex.org", 6, true, true},
      {u"mail@ex.org", 4, false, false},  // an e-mail address is no URL
      {u"(http://x.y)", 9, true, true},
      {u"(http://x.y)", 11, false, false},
      {u"12:30", 5, false, false},
      {u"12:30", 99, false, false},
      {u"", 0, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCoreNumericSeparator(c.text, c.pos), c.plain) << c.pos;
    // Same expectation as the call above, which fixes the default of the third argument as false.
    EXPECT_EQ(IsCoreNumericSeparator(c.text, c.pos, false), c.plain) << c.pos;
    EXPECT_EQ(IsCoreNumericSeparator(c.text, c.pos, true), c.with_decimal_marks) << c.pos;
  }
}

TEST(IsNumericSeparatorChar, NonAsciiPunctuationFollowsTheLocale) {
  // Copied into a string because a later setlocale call may overwrite the storage behind the
  // returned pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  EXPECT_FALSE(IsNumericSeparatorChar(0x00AB));
  // If the locale is not available, setlocale leaves the current one in place, so stopping here
  // leaves nothing to restore.
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  EXPECT_TRUE(IsNumericSeparatorChar(0x00AB));
  EXPECT_EQ(NormalizeNumericSeparators(u"1\u00AB2"), u"1-2");
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tarnwick_helper
