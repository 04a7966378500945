/*
 * Checks the stage that replaces a decimal point or comma with a word. The setting picks the word,
 * not the mark to look for: both marks are read under either setting. A mark is read when an ASCII
 * digit follows and a digit, whitespace or the start of the text comes before.
 */
#include <gtest/gtest.h>

#include <string>

#include "stages/stages.h"

namespace tarnwick_helper {
namespace {

struct DecimalCase {
  std::u16string in;
  std::u16string out;
};

TEST(DecimalPoints, PointSettingReadsEveryMarkBeforeADigit) {
  const DecimalCase cases[] = {
      {u"", u""},
      {u"3.14", u"3 точка 14"},
      {u"3,14", u"3 точка 14"},
      {u".5", u"точка 5"},
      {u",5", u"точка 5"},
      {u"x .5", u"x точка 5"},
      {u"x\t.5", u"x\tточка 5"},
      {u"a.5", u"a.5"},
      {u"3.x", u"3.x"},
      {u"3. 5", u"3. 5"},
      {u"3.", u"3."},
      {u"1.2.3", u"1 точка 2 точка 3"},
      {u"1,2,3", u"1 точка 2 точка 3"},
      {u"3.14.", u"3 точка 14."},
      {u"..5", u"..5"},
      {u"\u0663.5", u"\u0663.5"},  // only ASCII digits count
      {u"3.\u0664", u"3.\u0664"},
      {u"цена 2.50 руб", u"цена 2 точка 50 руб"},
  };
  // A space goes before the word only after a digit: "3.14" gains one on both sides, while ".5"
  // and "x .5" gain just the one after. In "1.2.3" the 2 serves both marks.
  for (const auto& c : cases) EXPECT_EQ(ReadDecimalPoints(c.in, u"."), c.out);
}

TEST(DecimalPoints, SettingChoosesTheWord) {
  const struct {
    std::u16string setting;
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u",", u"3.14", u"3 запятая 14"},
      {u",", u".5", u"запятая 5"},
      {u",", u"1.2.3", u"1 запятая 2 запятая 3"},
      {u"dot", u"3,14", u"3 dot 14"},
      {u" и ", u"3.14", u"3  и  14"},  // taken as it is, spaces included
      {u"..", u"3.14", u"3 .. 14"},    // only exactly "." or "," is named
      {u"", u"3.14", u"3.14"},
      {u"", u".5", u".5"},
  };
  // The stage adds its own spaces around a custom setting, so " и " ends up with two on each side.
  // An empty setting turns reading off.
  for (const auto& c : cases) EXPECT_EQ(ReadDecimalPoints(c.in, c.setting), c.out);
}

TEST(DecimalPoints, LongInputsGiveTheExpectedText) {
  std::u16string number = u"1", read = u"1";
  for (int i = 0; i < 100000; ++i) {
    number += u".1";
    read += u" точка 1";
  }
  EXPECT_EQ(ReadDecimalPoints(number, u"."), read);

  // No digit follows any of these marks, so none is read and the text returns as it was.
  const std::u16string points(200000, u'.');
  EXPECT_EQ(ReadDecimalPoints(points, u"."), points);
}

}  // namespace
}  // namespace tarnwick_helper
