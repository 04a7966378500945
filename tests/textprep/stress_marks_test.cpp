/*
 * Pins how ConvertStressMarks turns the combining accent U+0301 into '+' at the first accent of a
 * word and into a space at later ones, while whitespace is folded and trimmed. Short cases fix the
 * rules, and long inputs repeat them at scale.
 */
#include <gtest/gtest.h>

#include <string>

#include "stages/stages.h"

namespace tarnwick_helper {
namespace {

struct StressCase {
  std::u16string in;
  std::u16string out;
};

TEST(StressMarks, FirstAccentOfEachWordBecomesPlus) {
  const StressCase cases[] = {
      {u"", u""},
      {u"приве\u0301т", u"приве+т"},
      {u"мо\u0301ло\u0301ко", u"мо+ло ко"},  // a second accent splits
      {u"мо\u0301ре и го\u0301ры", u"мо+ре и го+ры"},
      {u"ё\u0301ж", u"ё+ж"},
      {u"a\u0301", u"a+"},  // a run of its own
      {u"5\u0301", u"5+"},
      {u"\u0301", u"+"},
      {u"\u0301\u0301", u"+"},  // the trailing space goes
      {u"а\u0301\u0301\u0301б", u"а+ б"},
      {u"а\u0301+б\u0301", u"а++б+"},        // '+' ends a word
      {u"мо\u0301reло\u0301", u"мо+reло+"},  // so do Latin letters
      {u"  a  \t b \n", u"a b"},
      {u"без ударения", u"без ударения"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertStressMarks(c.in), c.out);
}

TEST(StressMarks, LongInputsGiveTheExpectedText) {
  std::u16string word, read = u"мо+";
  for (int i = 0; i < 100000; ++i) word += u"мо\u0301";
  // The last accent becomes a space that is trimmed, so the last piece has none: three repeats
  // would read "мо+мо мо".
  for (int i = 1; i < 100000; ++i) read += i + 1 < 100000 ? u"мо " : u"мо";
  EXPECT_EQ(ConvertStressMarks(word), read);

  // The first accent gives '+'; the other 199999 become spaces at the end and are trimmed away.
  EXPECT_EQ(ConvertStressMarks(std::u16string(200000, u'\u0301')), u"+");

  std::u16string words, words_read;
  for (int i = 0; i < 50000; ++i) {
    words += u"да\u0301 ";
    words_read += i + 1 < 50000 ? u"да+ " : u"да+";
  }
  EXPECT_EQ(ConvertStressMarks(words), words_read);
}

}  // namespace
}  // namespace tarnwick_helper
