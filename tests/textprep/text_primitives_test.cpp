/*
 * Checks the basic text helpers: case folding of one character and of a whole text, and trimming
 * at both ends.
 */
#include "text/text_primitives.h"

#include <gtest/gtest.h>

namespace tarnwick_helper {
namespace {

// '@' and '[' are the neighbours of A and Z in code order, so they catch a range check that is off
// by one.
TEST(LowerChar, FoldsLatinAndRussianCapitalsByFixedRules) {
  const struct {
    char16_t in, out;
  } cases[] = {
      {u'A', u'a'}, {u'Z', u'z'},     {u'a', u'a'}, {u'А', u'а'}, {u'Я', u'я'},
      {u'Ё', u'ё'}, {u'ё', u'ё'},     {u'5', u'5'}, {u'.', u'.'}, {u'@', u'@'},
      {u'[', u'['}, {0x040F, 0x040F},  // Џ is not Russian: towlower, "C" locale
  };
  for (const auto& c : cases) EXPECT_EQ(LowerChar(c.in), c.out) << int(c.in);
}

TEST(LowerText, FoldsEveryUnitAndKeepsLength) {
  EXPECT_EQ(LowerText(u"ПрИвЕт, WORLD Ёж"), u"привет, world ёж");
  EXPECT_EQ(LowerText(u""), u"");
}

TEST(TrimText, RemovesWhitespaceAtBothEndsOnly) {
  EXPECT_EQ(TrimText(u"  a b\t"), u"a b");
  EXPECT_EQ(TrimText(u"\t \n"), u"");
  EXPECT_EQ(TrimText(u""), u"");
  // Inner whitespace is neither removed nor folded to one space.
  EXPECT_EQ(TrimText(u"a \t\n b"), u"a \t\n b");
  EXPECT_EQ(TrimText(u"\v\fx\r"), u"x");
}

}  // namespace
}  // namespace tarnwick_helper
