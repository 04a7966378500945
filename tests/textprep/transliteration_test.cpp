#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/working_profile.h"
#include "stages/stages.h"

namespace tarnwick_helper {
namespace {

struct TransliterationCase {
  std::u16string in;
  std::vector<TextPair> latin;
  std::u16string out;
};

// The stage with the Latin list as the working profile orders it.
std::u16string Transliterate(std::u16string_view text, const std::vector<TextPair>& latin) {
  Profile p;
  p.latin = latin;
  const WorkingProfile w(p);
  return TransliterateLatin(text, w.latin);
}

const std::vector<TextPair> kShFirst = {{u"sh", u"ш"}, {u"s", u"с"}, {u"h", u"х"}};
const std::vector<TextPair> kShLast = {{u"h", u"х"}, {u"s", u"с"}, {u"sh", u"ш"}};

TEST(TransliterateLatin, LongestKeysFirstThenListOrder) {
  const TransliterationCase cases[] = {
      {u"Shah", kShFirst, u"шaх"},
      {u"fish", kShFirst, u"fiш"},
      {u"Shah", kShLast, u"шaх"},
      {u"SHS", kShLast, u"шс"},
      // Equal lengths keep list order; a later pair sees earlier values.
      {u"a", {{u"a", u"b"}, {u"b", u"c"}}, u"c"},
      {u"a", {{u"b", u"c"}, {u"a", u"b"}}, u"b"},
      {u"aaa", {{u"a", u"aa"}}, u"aaaaaa"},
      {u"aabb", {{u"ab", u""}}, u"ab"},
      {u"", kShFirst, u""},
      {u"Shah", {}, u"Shah"},
      // A key longer than the text is skipped; shorter ones still apply.
      {u"s", {{u"sch", u"щ"}, {u"s", u"с"}}, u"с"},
      {u"schs", {{u"s", u"с"}, {u"sch", u"щ"}}, u"щс"},
  };
  for (const auto& c : cases) EXPECT_EQ(Transliterate(c.in, c.latin), c.out);
}

TEST(TransliterateLatin, LeavesTheListAsItIs) {
  Profile p;
  p.latin = kShLast;
  const WorkingProfile w(p);
  TransliterateLatin(u"shah", w.latin);
  const std::vector<TextPair>& latin = p.latin;
  ASSERT_EQ(latin.size(), kShLast.size());
  for (std::size_t i = 0; i < latin.size(); ++i) EXPECT_EQ(latin[i].key, kShLast[i].key);
}

TEST(TransliterateLatin, LongText) {
  std::u16string text;
  std::u16string expected;
  for (int i = 0; i < 50000; ++i) {
    text += u"Shah";
    expected += u"шaх";
  }
  // Compared as a whole so that a failure does not print a megabyte.
  EXPECT_TRUE(Transliterate(text, kShLast) == expected);
  EXPECT_TRUE(Transliterate(std::u16string(200000, u'a'), {{u"aaaab", u"x"}, {u"a", u"aa"}}) ==
              std::u16string(400000, u'a'));
}

}  // namespace
}  // namespace tarnwick_helper
