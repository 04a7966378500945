#include <gtest/gtest.h>

#include <string>

#include "profile/working_profile.h"
#include "stages/stages.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct ReadingCase {
  std::u16string in;
  std::u16string out;
};

// Entries that exercise each choice of reading. The first one shares its low
// sixteen bits with '-' and must never match; the second '-' entry comes
// after the first and must never be used.
Profile ReadingsProfile() {
  Profile p;
  p.unicode = {
      {0x1002D, u"X", u"X"},      {u'-', u"дефис", u"минус"}, {u'-', u"Y", u"Y"},
      {u'.', u"точка", u"пункт"}, {u',', u"", u"запятая"},    {u'*', u"зв", u""},
      {u'#', u"", u""},           {u'/', u"слэш", u"косая"},  {u':', u"двоеточие", u"двоеточие"},
      {0x00E9, u"е", u"е"},  // no unit of the texts below
  };
  return p;
}

TEST(CharacterReadings, NormalModeChoosesByNeighbours) {
  const Profile p = ReadingsProfile();
  const WorkingProfile w(p);
  const ReadingCase cases[] = {
      {u"", u""},
      {u"abc", u"abc"},
      {u"a-b", u"aдефисb"},  // between letters: in_word
      {u"-5", u"минус5"},    // no letter beside it: alone
      {u"x - y", u"x минус y"},
      {u"5-x", u"5дефисx"},  // one letter neighbour is enough
      {u"Ё-", u"Ёдефис"},
      {u"--", u"минусминус"},
      {u"a--", u"aдефисминус"},  // neighbours come from the input
      {u"10-20", u"10-20"},      // separator between numbers
      {u"1 - 2", u"1 - 2"},
      {u"1/2", u"1/2"},
      {u"1 / 2", u"1 косая 2"},  // a spaced slash is no separator
      {u"3.14", u"3.14"},
      {u"3,14", u"3,14"},
      {u"1.2.3", u"1.2.3"},
      {u"слово.", u"словоточка"},
      {u"5.", u"5пункт"},
      {u".5", u"пункт5"},
      {u"1 . 2", u"1 пункт 2"},
      {u"a,b", u"aзапятаяb"},  // empty in_word falls back to alone
      {u"1,", u"1запятая"},
      {u"a*", u"aзв"},
      {u" * ", u" зв "},  // empty alone falls back to in_word
      {u"a#b", u"a#b"},   // both empty: the character stays
      {u"#", u"#"},
      {u"http://site.ru/doc", u"http://site.ru/doc"},
      {u"http://site.ru/", u"http://site.ruслэш"},  // closing slash is read
      {u"(www.x.ru/)", u"(www.x.ruслэш)"},
      {u"/www.x.ru", u"слэшwwwточкаxточкаru"},  // not a web address
      {u"me:you", u"meдвоеточиеyou"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplyCharacterReadings(c.in, w, false), c.out) << "input size " << c.in.size();
  }
}

TEST(CharacterReadings, SingleCharacterModePrefersAloneAndDropsEmptyEntries) {
  const Profile p = ReadingsProfile();
  const WorkingProfile w(p);
  const ReadingCase cases[] = {
      {u"", u""},           {u"#", u""},        {u"a#b", u"ab"},
      {u"a-b", u"aминусb"}, {u"a*b", u"aзвb"},  {u"a,b", u"aзапятаяb"},
      {u"10-20", u"10-20"}, {u"3.14", u"3.14"}, {u"http://site.ru/doc", u"http://site.ru/doc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplyCharacterReadings(c.in, w, true), c.out) << "input size " << c.in.size();
  }
}

TEST(CharacterReadings, EmptyListLeavesTheTextAlone) {
  const Profile p;
  const WorkingProfile w(p);
  for (const std::u16string text : {u"", u"a-b", u"#.,"}) {
    EXPECT_EQ(ApplyCharacterReadings(text, w, false), text);
    EXPECT_EQ(ApplyCharacterReadings(text, w, true), text);
  }
}

TEST(CharacterReadings, LongListKeepsTheFirstEntryPerCharacter) {
  Profile p;
  for (char16_t c = 0x4E00; c < 0x4E00 + 500; ++c) {
    p.unicode.push_back({c, u"", std::u16string(1, u'a') + std::u16string(1, c)});
  }
  p.unicode.push_back({0x4E00, u"", u"later"});
  p.unicode.push_back({u'!', u"", u"воскл"});
  const WorkingProfile w(p);
  const std::u16string text{0x4E00, u' ', 0x4E00 + 499, u'!', u'?'};
  const std::u16string expected =
      u"a\u4E00 a" + std::u16string(1, char16_t(0x4E00 + 499)) + u"воскл?";
  EXPECT_EQ(ApplyCharacterReadings(text, w, false), expected);
}

TEST(CharacterReadings, LongInputsGiveTheExpectedText) {
  const Profile p = ReadingsProfile();
  const WorkingProfile w(p);

  std::u16string words, words_read;
  for (int i = 0; i < 100000; ++i) {
    words += u"a-";
    words_read += u"aдефис";
  }
  EXPECT_EQ(ApplyCharacterReadings(words, w, false), words_read);

  std::u16string dashes(200000, u'-'), dashes_read;
  for (int i = 0; i < 200000; ++i) dashes_read += u"минус";
  EXPECT_EQ(ApplyCharacterReadings(dashes, w, false), dashes_read);

  std::u16string numbers = u"1";
  for (int i = 0; i < 100000; ++i) numbers += u"-1";
  EXPECT_EQ(ApplyCharacterReadings(numbers, w, false), numbers);

  std::u16string url = u"http://x";
  for (int i = 0; i < 100000; ++i) url += u"/d";
  EXPECT_EQ(ApplyCharacterReadings(url, w, true), url);
}

}  // namespace
}  // namespace tarnwick_helper
