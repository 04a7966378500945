/*
 * Checks the stage that spells out words made of consonants alone, such as ФСБ, letter by letter.
 * Cyrillic letters have fixed names, while Latin ones are read from the profile's single_latin
 * list. The cases mostly pin down how the pieces are put together: they are glued when each letter
 * has a reading, and spaced apart when one has none or when a reading itself holds a space. All
 * tests go through one helper that builds the profile and the reading map for a call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "profile/working_profile.h"
#include "stages/stages.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct SpellCase {
  std::u16string in;
  std::u16string out;
};

// Builds everything afresh for each call. The map is made from the working profile's list, not
// from the argument, so the stage sees the entries as WorkingProfile prepared them; both locals
// outlive the call that uses them.
std::u16string Spell(const std::u16string& text, const std::vector<TextPair>& single_latin,
                     std::uint32_t option = 1) {
  Profile p;
  p.spell_consonant_words = option;
  p.single_latin = single_latin;
  const WorkingProfile w(p);
  const ReadingMap letters = BuildReadingMap(w.single_latin);
  return SpellConsonantWords(text, w, letters);
}

TEST(SpellConsonantWords, SpellsWordsOfConsonantsOnly) {
  const SpellCase cases[] = {
      {u"", u""},
      {u"ФСБ", u"эфэсбэ"},
      {u"вкз", u"вэказэ"},
      {u"ТВ", u"тэвэ"},
      {u"ТвЩ", u"тэвэща"},
      {u"бвгджзклмнпрстфхцчшщ", u"бэвэгэдэжэзэкаэлэмэнпээрэстээфхацэчешаща"},
      {u"МГУ", u"МГУ"},
      {u"США", u"США"},
      {u"к", u"к"},
      {u"йх", u"йх"},
      {u"сь", u"сь"},
      {u"ЪЬ", u"ЪЬ"},
      {u"ёж", u"ёж"},
      {u"ФСБ-шный", u"эфэсбэ-шный"},
      {u"ТВТ\u0301Т", u"тэвэтэ\u0301Т"},
      {u"ТВ\u0301ТВ", u"тэвэ\u0301тэвэ"},
      {u"в ТВ и на ФСБ.", u"в тэвэ и на эфэсбэ."},
      {u"BBC", u"B B C"},
      {u"Hmm", u"H m m"},
      {u"xyz", u"xyz"},
      {u"bж", u"b жэ"},  // b has no reading, so the pieces are spaced
      {u"ТВ5", u"тэвэ5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Spell(c.in, {}), c.out);
}

TEST(SpellConsonantWords, LatinReadingsJoinWhenEveryLetterIsRead) {
  // Letter case does not matter on either side: key "b" reads B, and key "C" reads C. In BCD the D
  // has no reading, so the whole word is spaced: "би си D".
  const std::vector<TextPair> readings = {{u"b", u"би"}, {u"C", u"си"}, {u"в", u"ВЭ!"}};
  const SpellCase cases[] = {
      {u"BBC", u"бибиси"},
      {u"bж", u"бижэ"},
      {u"BCD", u"би си D"},
      {u"вк", u"вэка"},  // the fixed names come before the profile's readings
  };
  for (const auto& c : cases) EXPECT_EQ(Spell(c.in, readings), c.out);
}

// A reading of several words never glues into its neighbours, though every
// letter is read.
TEST(SpellConsonantWords, ReadingsWithASpaceStayApart) {
  // Only the piece with a space is set apart: in "bbw" the two short readings still glue, giving
  // "биби дабл ю".
  const std::vector<TextPair> readings = {{u"w", u"дабл ю"}, {u"b", u"би"}, {u"c", u""}};
  const SpellCase cases[] = {
      {u"www", u"дабл ю дабл ю дабл ю"},
      {u"bwb", u"би дабл ю би"},
      {u"bbw", u"биби дабл ю"},
      {u"wcw", u"дабл ю дабл ю"},  // an empty reading adds no second space
      {u"cwb", u"дабл ю би"},
  };
  for (const auto& c : cases) EXPECT_EQ(Spell(c.in, readings), c.out) << int(&c - cases);
}

TEST(SpellConsonantWords, OptionZeroLeavesTheTextUnchanged) {
  EXPECT_EQ(Spell(u"ФСБ BBC", {}, 0), u"ФСБ BBC");
  // Any nonzero value tried here turns spelling on: 7 acts as 1 does.
  EXPECT_EQ(Spell(u"ФСБ", {}, 7), u"эфэсбэ");
}

TEST(SpellConsonantWords, SpacesOnlyAfterWrittenText) {
  // An empty reading still counts as read, so "bx" is glued. In "cbd" neither c nor d is read, so
  // a space goes before the empty piece and another before d, leaving two in a row.
  const std::vector<TextPair> list = {{u"b", u""}, {u"x", u"экс"}};
  const SpellCase cases[] = {
      {u"", u""},        {u"bc", u"c"},    // the empty piece writes nothing, so no space before c
      {u"cb", u"c "},                      // a space before the empty piece
      {u"cbd", u"c  d"}, {u"bx", u"экс"},  // all read: pieces are joined
      {u"xb", u"экс"},   {u"фx", u"эфэкс"}, {u"фq", u"эф q"},
  };
  for (const auto& c : cases) EXPECT_EQ(Spell(c.in, list), c.out) << int(&c - cases);
}

TEST(SpellConsonantWords, LongInputsGiveTheExpectedText) {
  // A single word of 200000 consonants, all with fixed names, so the output is glued and twice as
  // long.
  std::u16string consonants;
  std::u16string spelled;
  for (int i = 0; i < 100000; ++i) {
    consonants += u"бв";
    spelled += u"бэвэ";
  }
  EXPECT_EQ(Spell(consonants, {}), spelled);

  const std::u16string vowels(200000, u'а');
  EXPECT_EQ(Spell(vowels, {}), vowels);

  std::u16string words;
  std::u16string words_spelled;
  for (int i = 0; i < 50000; ++i) {
    words += u"ФСБ ";
    words_spelled += u"эфэсбэ ";
  }
  EXPECT_EQ(Spell(words, {}), words_spelled);

  std::u16string latin(200000, u'b');
  std::u16string latin_spelled;
  // With no reading for b the letters are spaced, and the first gets no space before it: 200000
  // letters, 199999 spaces.
  for (int i = 0; i < 200000; ++i) latin_spelled += i == 0 ? u"b" : u" b";
  EXPECT_EQ(Spell(latin, {}), latin_spelled);
}

}  // namespace
}  // namespace tarnwick_helper
