#include "replacement.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick_helper {
namespace {

struct ReplaceCase {
  std::u16string text;
  std::u16string key;
  std::u16string value;
  std::u16string out;
};

TEST(ReplaceAllFolded, ReplacesLeftToRightResumingAfterTheValue) {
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
  for (const auto& c : cases) EXPECT_EQ(ReplaceAllFolded(c.text, c.key, c.value), c.out);
}

TEST(ReplaceAllFolded, LongAdversarialText) {
  std::u16string text(200000, u'a');
  // Compared as a whole so that a failure does not print a megabyte.
  EXPECT_TRUE(ReplaceAllFolded(text, u"aaaaab", u"x") == text);
  text.back() = u'B';
  EXPECT_TRUE(ReplaceAllFolded(text, u"aaaaab", u"x") == std::u16string(199994, u'a') + u"x");
  std::u16string doubled;
  for (int i = 0; i < 200000; ++i) doubled += u"bc";
  EXPECT_TRUE(ReplaceAllFolded(std::u16string(200000, u'A'), u"a", u"bc") == doubled);
}

}  // namespace
}  // namespace tarnwick_helper
