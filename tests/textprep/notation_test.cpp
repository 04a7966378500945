/*
 * Checks the recognisers of notation that should stay whole, such as URLs, number ranges and
 * dotted numbers. The same questions can be answered in two ways: by functions that examine one
 * position of a text, or by a NotationScan built once over the text and then asked by index.
 * Hand-written cases fix the behaviour of the per-position functions, and a randomized test holds
 * the scan to them.
 */
#include "text/notation.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "tarnwick_helper.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {
namespace {

// What the stages leave alone, from the per-position predicates.
bool KeepsNotationModel(std::u16string_view text, std::size_t i) {
  // Needed before text[i] is read, since the scan test also asks about i == text.size().
  if (i >= text.size()) return false;
  if (IsUrlPunctuationAt(text, i)) return true;
  // Points and commas are settled here by the digits beside them and do not reach the separator
  // search. The URL test has to come first, so that a dot it claims is kept whatever surrounds it.
  if (text[i] == u'.' || text[i] == u',') return BetweenDigits(text, i);
  return FindNumericSeparatorSpan(text, i).has_value();
}

TEST(LooksLikeUrl, SchemeOrWwwPrefix) {
  const struct {
    std::u16string token;
    bool url;
  } cases[] = {
      {u"http://a", true},   {u"svn+ssh://h", true}, {u"ftp.x-1://h", true}, {u"файл://путь", true},
      {u"1http://a", false}, {u"ht_tp://a", false},  {u"http:/a", false},    {u"http://", true},
      {u"http:", false},     {u"www.", true},        {u"www", false},        {u"wwwx", false},
      {u"w3://x", true},     {u"a:b//", false},      {u"www.x://", true},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeUrl(c.token, 0, c.token.size()), c.url);
}

TEST(FindNumericSeparatorSpan, ReportsTheStretchBetweenTheDigits) {
  const std::optional<SeparatorSpan> spaced = FindNumericSeparatorSpan(u"10 - 20", 2);
  ASSERT_TRUE(spaced);
  // In "10 - 20" the stretch is 2 to 5, blanks included, and the run of separators inside it is 3
  // to 4; both ends are exclusive.
  EXPECT_EQ(spaced->start, 2u);
  EXPECT_EQ(spaced->run_start, 3u);
  EXPECT_EQ(spaced->run_end, 4u);
  EXPECT_EQ(spaced->end, 5u);
  const std::optional<SeparatorSpan> from_the_run = FindNumericSeparatorSpan(u"10 - 20", 3);
  ASSERT_TRUE(from_the_run);
  EXPECT_EQ(from_the_run->start, 2u);
  EXPECT_FALSE(FindNumericSeparatorSpan(u"10 - 20", 4));  // from behind the run
  EXPECT_FALSE(FindNumericSeparatorSpan(u"10 / 20", 3));
  // A slash counts only when it touches the numbers, while a hyphen may have blanks around it.
  EXPECT_TRUE(FindNumericSeparatorSpan(u"10/20", 2));
  EXPECT_FALSE(FindNumericSeparatorSpan(u"-20", 0));
  EXPECT_FALSE(FindNumericSeparatorSpan(u"10-", 2));
  EXPECT_FALSE(FindNumericSeparatorSpan(u"10-", 7));
}

TEST(IsNumericSeparatorChar, ClassesInOrder) {
  for (char16_t c : {u'#', u'+', u'-', u'/', u':', u'\\', u'_', u'~', u'!', u'*', u'?',
                     char16_t(0x2010), char16_t(0x2015), char16_t(0x2026), char16_t(0x2044),
                     char16_t(0x2212), char16_t(0x2215), char16_t(0x2236)}) {
    EXPECT_TRUE(IsNumericSeparatorChar(c)) << std::hex << int(c);
  }
  for (char16_t c : {u',', u'.', u' ', u'\t', u'a', u'Я', u'5', char16_t(0x00AD), char16_t(0x200B),
                     char16_t(0xFEFF), char16_t(0x2016)}) {
    EXPECT_FALSE(IsNumericSeparatorChar(c)) << std::hex << int(c);
  }
}

// The one-pass scan must give exactly the answers of the per-position
// predicates. Random texts over an alphabet rich in the characters that
// matter exercise runs, tokens and their boundaries.
TEST(NotationScan, AgreesWithThePerPositionPredicates) {
  const std::u16string alphabet = u"0123.,:-/ \t+w.h:tp/@#?=\u2013\u2014\"(\u00ABaz";
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(12345);
  for (int round = 0; round < 4000; ++round) {
    std::u16string text(rng() % 24, u' ');
    for (char16_t& c : text) c = alphabet[rng() % alphabet.size()];
    if (round % 5 == 0) text = u"http://" + text;
    if (round % 7 == 0) text = u"www." + text;
    const NotationScan scan(text);
    for (std::size_t i = 0; i <= text.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "position " << i);
      ASSERT_EQ(scan.IsUrlPunctuation(i), IsUrlPunctuationAt(text, i));
      ASSERT_EQ(scan.InSeparatorSpan(i), FindNumericSeparatorSpan(text, i).has_value());
      ASSERT_EQ(scan.IsDottedNumberPoint(i), IsDottedNumberPoint(text, i));
      ASSERT_EQ(scan.IsCoreNumericSeparator(i, false), IsCoreNumericSeparator(text, i));
      ASSERT_EQ(scan.IsCoreNumericSeparator(i, true), IsCoreNumericSeparator(text, i, true));
      ASSERT_EQ(scan.KeepsNotation(i), KeepsNotationModel(text, i));
    }
  }
}

}  // namespace
}  // namespace tarnwick_helper
