#include "stages/finish.h"

#include <gtest/gtest.h>

#include <string>

#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct TextCase {
  std::u16string in;
  std::u16string out;
};

TEST(CleanStressMarks, KeepsAMarkOnlyBeforeAVowelOfTheSameWord) {
  const TextCase cases[] = {
      {u"мол+око", u"мол+око"},
      {u"дом+", u"дом"},
      {u"+дом", u"+дом"},
      {u"сло\u0301во", u"сло+во"},
      {u"до\u0301м", u"дом"},
      {u"2+2", u"22"},
      {u"a+b", u"ab"},
      {u"М+АМА", u"М+АМА"},
      {u"++да", u"++да"},  // each mark before the vowel stays
      {u"д+а+", u"д+а"},
      {u"e\u0301", u"e"},  // after a Latin letter: a run of its own
      {u"+ +", u" "},
      {u"сл+ов+о дом+", u"сл+ов+о дом"},
      {u"\u0456+а", u"\u0456+а"},  // і is not Russian: the word starts at the mark
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanStressMarks(c.in), c.out);
}

TEST(NormalizeForKoi8r, ReducesToWhatKoi8rCarries) {
  const TextCase cases[] = {
      {u"\u00ABа\u00BB \u201Cb\u201D \u201Ec", u"\"а\" \"b\" \"c"},
      {u"\u2018x\u2019", u"'x'"},
      {u"\u2010\u2011\u2012\u2013\u2014\u2015\u2212", u"-------"},
      {u"\u0406\u0456\u0462\u0463", u"ИиЕе"},
      {u"а\uE000б", u"а\u001Fб"},
      {u"\u2500\u00B0\u00A9\u25A0\u00F7", u"\u2500\u00B0\u00A9\u25A0\u00F7"},
      {u"а\u2116б", u"а б"},
      {u"café", u"caf"},
      {u"é a é", u"a"},
      {u"\u201A\u201B\u2016\u2017\u201F", u""},
      {u"<i>Ёж</i>\t\u00A0ёж", u"Ёж ёж"},  // sanitized first
      {u"\u007F~", u"\u007F~"},
      {std::u16string{0xD83D, 0xDE00, u'x'}, u"x"},  // a surrogate pair is two foreign units
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeForKoi8r(c.in), c.out);
}

// Over every UTF-16 unit: the result holds only units KOI8-R encodes, plus
// the U+001F written for the join mark.
TEST(NormalizeForKoi8r, EveryUnitComesOutEncodable) {
  std::u16string all;
  for (char32_t c = 1; c <= 0xFFFF; ++c) {
    all.push_back(u'a');
    all.push_back(static_cast<char16_t>(c));
  }
  int kept_above_ascii = 0;
  for (char16_t c : NormalizeForKoi8r(all)) {
    const bool russian = (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
    if (c >= 0x80 && !russian) ++kept_above_ascii;
    EXPECT_TRUE(c >= 0x20 || c == 0x1F) << std::hex << int(c);
  }
  EXPECT_EQ(kept_above_ascii, 62 - 1);  // the no-break space becomes a space first
}

TEST(FinishAfterRulex, CleansMarksThenReducesTheText) {
  EXPECT_EQ(FinishAfterRulex(u"  сло\u0301во\u2014дом+ \u00ABда\u00BB "), u"сло+во-дом \"да\"");
  EXPECT_EQ(FinishAfterRulex(u"на\uE000до\u0301м"), u"на\u001Fдом");
  EXPECT_EQ(FinishAfterRulex(u""), u"");
}

}  // namespace
}  // namespace tarnwick_helper
