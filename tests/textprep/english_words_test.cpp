#include <gtest/gtest.h>

#include <string>

#include "stages/stages.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct ReadingCase {
  std::u16string in;
  std::u16string out;
};

// Each row shows a rule of how Russians write what an English word sounds
// like; the stressed vowel carries "+".
TEST(ReadEnglishWords, WordsAreWrittenAsRussiansSayThem) {
  const ReadingCase cases[] = {
      // Diphthongs, and the primary stress of a compound on its first part.
      {u"sunshine mountain point snow play", u"с+аншайн м+аунтин пойнт сн+оу плей"},
      // th as с (т at the end and in a name), dh as з.
      {u"think the truth, said Smith", u"синк зе трут, сед смит"},
      // w as у, в after a consonant and before the vowel of wood.
      {u"whisper water queen twitter wood", u"у+испер у+отер квин тв+иттер вуд"},
      // Reduced vowels by their spelling; none where no vowel letter spells one.
      {u"support lemon open pencil famous table rhythm", u"сапп+орт л+емон +оупен п+енсил "
       u"ф+еймус тейбл ризм"},
      {u"about careful action kitchen", u"эб+аут к+эрфул экшн к+ичен"},
      // er by its spelling, and a final r kept.
      {u"first journey doctor dollar picture", u"ферст дж+орни д+октор д+оллар п+икчер"},
      // y softens the vowel after it.
      {u"user computer value yes", u"+юзер компь+ютер в+элью йес"},
      // uw as ью where Russian has it.
      {u"new student true", u"нью сть+юдент тру"},
      // ng, doubled letters, a final s that sounds z.
      {u"thing think happy class business news please", u"синг синк х+эппи класс б+изнес ньюс "
       u"плиз"},
      // The British a of Russian loanwords.
      {u"last dance hand", u"ласт данс хэнд"},
      // Contractions.
      {u"don't it's", u"донт итс"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadEnglishWords(c.in), c.out) << int(&c - cases);
}

TEST(ReadEnglishWords, ReadsOnlyWholeLatinWords) {
  const ReadingCase cases[] = {
      // Cut in two where the dictionary lacks the whole; else guessed.
      {u"blockchain", u"бл+окчейн"},
      {u"podcast", u"п+одкаст"},
      // Capitals, as the acronym step left them, are words too.
      {u"NASA WARNING", u"н+аса у+орнинг"},
      // Left: a lone letter, no vowel, a Russian letter or a short word at a
      // digit, an overlong guess.
      {u"a x pdf", u"a x pdf"},
      {u"fileы мир", u"fileы мир"},
      {u"mp3 utf8 x64 Windows10", u"mp3 utf8 x64 у+индоус10"},
      {u"aaaaaaaaaabbbbbbbbbbcccccccccc", u"aaaaaaaaaabbbbbbbbbbcccccccccc"},
      // Stress marks and Cyrillic around stay as they are.
      {u"сло\u0301во help", u"сло\u0301во хелп"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadEnglishWords(c.in), c.out) << int(&c - cases);
}

TEST(ReadEnglishWords, LongTextsStayLinear) {
  std::u16string text;
  std::u16string read;
  for (int i = 0; i < 20000; ++i) {
    text += u"help ";
    read += u"хелп ";
  }
  EXPECT_EQ(ReadEnglishWords(text), read);
  const std::u16string letters(300000, u'q');
  EXPECT_EQ(ReadEnglishWords(letters), letters);
  std::u16string apostrophes;
  for (int i = 0; i < 100000; ++i) apostrophes += u"a'";
  EXPECT_EQ(ReadEnglishWords(apostrophes).size(), apostrophes.size());
}

}  // namespace
}  // namespace tarnwick_helper
