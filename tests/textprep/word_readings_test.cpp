#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/working_profile.h"
#include "stages/stages.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct WordCase {
  std::u16string in;
  std::u16string out;
};

std::u16string Read(const std::u16string& text, const std::vector<TextPair>& words) {
  Profile p;
  p.words = words;
  const WorkingProfile w(p);
  return ApplyWordReadings(text, w);
}

const std::vector<TextPair> kWords = {
    {u"chrome", u"хром"}, {u"YouTube", u"ютуб"}, {u"www", u"вэ вэ вэ"},
    {u"win10", u"виндоус десять"}, {u"ёж", u"йож"}, {u"Chrome", u"кром"},  // the first wins
    {u"e-mail", u"имейл"},  // never a whole word
    {u"", u"пусто"},
};

TEST(ApplyWordReadings, WholeWordsWithoutRegardToCase) {
  const WordCase cases[] = {
      {u"", u""},
      {u"chrome", u"хром"},
      {u"Google Chrome, YOUTUBE!", u"Google хром, ютуб!"},
      {u"chromebook chrome2 xchrome", u"chromebook chrome2 xchrome"},  // not whole words
      {u"www.gosuslugi.ru", u"вэ вэ вэ.gosuslugi.ru"},
      {u"Win10 win 10", u"виндоус десять win 10"},
      {u"ЁЖ, Ёж и ежи", u"йож, йож и ежи"},
      {u"e-mail", u"e-mail"},
      {u"(chrome)_chrome\u00E9", u"(хром)_хромé"},  // é is not a letter of a whole word
      {u"chro\u0301me", u"chro\u0301me"},  // a stress mark belongs to its word
      {u"в\uE000chrome", u"в\uE000хром"},
      {u"хромой chrome", u"хромой хром"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.in, kWords), c.out) << int(&c - cases);
}

TEST(ApplyWordReadings, AnEmptyListOrNoMatchKeepsTheText) {
  EXPECT_EQ(Read(u"Chrome www", {}), u"Chrome www");
  EXPECT_EQ(Read(u"Safari", kWords), u"Safari");
}

// A long text of words longer than every key, of known words and of
// separators: each word costs one look-up at most.
TEST(ApplyWordReadings, LongInputsGiveTheExpectedText) {
  std::u16string text;
  std::u16string read;
  for (int i = 0; i < 50000; ++i) {
    text += u"Chrome, www ";
    read += u"хром, вэ вэ вэ ";
  }
  EXPECT_EQ(Read(text, kWords), read);
  const std::u16string long_word(500000, u'w');
  EXPECT_EQ(Read(long_word, kWords), long_word);
  const std::u16string commas(500000, u',');
  EXPECT_EQ(Read(commas, kWords), commas);
}

}  // namespace
}  // namespace tarnwick_helper
