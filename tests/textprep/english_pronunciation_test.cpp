#include "english/english_pronunciation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace tarnwick_helper {
namespace {

// Sounds as text: each letter's phones joined by "-" ("_" for none), vowels
// with 1 when stressed and 0 when not, letters apart by spaces.
std::string Spelled(const std::vector<LetterSound>& sounds) {
  static const char* const kNames[] = {"aa", "ae", "ah", "ao", "aw", "ax", "ay", "b",  "ch", "d",
                                       "dh", "eh", "er", "ey", "f",  "g",  "hh", "ih", "iy", "jh",
                                       "k",  "l",  "m",  "n",  "ng", "ow", "oy", "p",  "r",  "s",
                                       "sh", "t",  "th", "uh", "uw", "v",  "w",  "y",  "z",  "zh"};
  std::string text;
  for (const LetterSound& sound : sounds) {
    if (!text.empty()) text += ' ';
    if (sound.count == 0) text += '_';
    for (std::size_t i = 0; i < sound.count; ++i) {
      if (i > 0) text += '-';
      text += kNames[static_cast<std::size_t>(sound.phones[i])];
      if (IsVowel(sound.phones[i])) text += sound.stressed ? '1' : '0';
    }
  }
  return text;
}

struct SpelledCase {
  std::u16string word;
  std::string sounds;
};

TEST(FindEnglishPronunciation, AlignsEachLetterWithWhatItSpells) {
  const SpelledCase cases[] = {
      {u"table", "t ey1 b ax0-l _"},
      {u"whisper", "w _ ih1 s p _ er0"},
      {u"journey", "jh _ _ er1 n _ iy0"},
      {u"mountain", "m aw1 _ n t ax0 _ n"},
      {u"awesome", "aa1 _ _ s ax0 m _"},
      {u"sunshine", "s ah1 n sh _ ay1 n _"},
      {u"box", "b aa1 k-s"},
      {u"thing", "th _ ih1 ng _"},
      // Contractions, with either apostrophe, from the lexicon's additions:
      // we'll is not well.
      {u"don't", "d ow1 n _ t"},
      {u"don\u2019t", "d ow1 n _ t"},
      {u"we'll", "w iy1 _ _ l"},
      {u"well", "w eh1 _ l"},
      // Written without the apostrophe in the dictionary.
      {u"o'brien", "ow0 _ b r ay1 ax0 n"},
      {u"tables'", "t ey1 b ax0-l _ z _"},
      // Aligned by the fallback: no tree lets f spell v.
      {u"of", "ah1 v"},
  };
  std::vector<LetterSound> sounds;
  for (const auto& c : cases) {
    ASSERT_TRUE(FindEnglishPronunciation(c.word, sounds)) << c.sounds;
    EXPECT_EQ(Spelled(sounds), c.sounds);
  }
}

TEST(FindEnglishPronunciation, RefusesWhatTheDictionaryLacks) {
  const std::u16string words[] = {
      u"blorptastic", u"", u"Table", u"tab1e", u"table s", u"x", std::u16string(40, u'a')};
  std::vector<LetterSound> sounds(3);
  for (const auto& word : words) {
    EXPECT_FALSE(FindEnglishPronunciation(word, sounds));
    EXPECT_TRUE(sounds.empty());
  }
}

TEST(PredictEnglishPronunciation, GivesEveryLetterASound) {
  const SpelledCase cases[] = {
      // Regular words, as the dictionary has them.
      {u"stamp", "s t ae1 m p"},
      {u"blend", "b l eh1 n d"},
      {u"whisper", "w _ ih1 s p _ er0"},
      {u"sunshine", "s ah1 n sh _ ay1 n _"},
      // Words it lacks.
      {u"flimp", "f l ih1 m p"},
      {u"zorbing", "z ao1 r b ih0 ng _"},
      {u"brexit", "b r eh1 k-s ih0 t"},
      {u"qqqq", "k k k k"},
      // A unit outside a-z spells nothing and matches no question.
      {u"ab1c", "ax0 b _ k"},
      {u"", ""},
  };
  std::vector<LetterSound> sounds;
  for (const auto& c : cases) {
    PredictEnglishPronunciation(c.word, sounds);
    EXPECT_EQ(Spelled(sounds), c.sounds);
  }
  std::u16string long_word;
  for (int i = 0; i < 5000; ++i) long_word += u"abcdefghijklmnopqrstuvwxyz"[i % 26];
  PredictEnglishPronunciation(long_word, sounds);
  EXPECT_EQ(sounds.size(), long_word.size());
}

// The words of the dictionary the tables were made from, lower-cased, those
// of a-z alone.
std::vector<std::u16string> DictionaryWords() {
  std::ifstream dictionary(TARNWICK_CMU_DICTIONARY);
  std::vector<std::u16string> words;
  for (std::string line; std::getline(dictionary, line);) {
    const std::size_t end = line.find('"', 2);
    if (line.rfind("(\"", 0) != 0 || end == std::string::npos) continue;
    std::u16string word;
    for (std::size_t i = 2; i < end; ++i) {
      const char c = line[i] >= 'A' && line[i] <= 'Z' ? line[i] - 'A' + 'a' : line[i];
      word += c >= 'a' && c <= 'z' ? c : u'?';
    }
    if (word.find(u'?') == std::u16string::npos) words.push_back(word);
  }
  return words;
}

// All but the few entries that admit no alignment (21, such as "x" as eh k s).
TEST(FindEnglishPronunciation, FindsTheDictionarysWords) {
  const std::vector<std::u16string> words = DictionaryWords();
  ASSERT_GT(words.size(), 100000u) << TARNWICK_CMU_DICTIONARY;
  std::vector<LetterSound> sounds;
  std::size_t missing = 0;
  for (const auto& word : words) {
    if (!FindEnglishPronunciation(word, sounds)) {
      ++missing;
    } else {
      EXPECT_EQ(sounds.size(), word.size());
    }
  }
  EXPECT_LT(missing, 30u);
}

// The rules file reports 89.57% of the letters of the words held out of its
// training predicted right; every tenth word of the dictionary, nine in ten
// of them trained on, should do a little better.
TEST(PredictEnglishPronunciation, AgreesWithTheDictionaryAsTheRulesReport) {
  const std::vector<std::u16string> words = DictionaryWords();
  std::vector<LetterSound> found, predicted;
  std::size_t letters = 0, right = 0;
  for (std::size_t w = 0; w < words.size(); w += 10) {
    if (!FindEnglishPronunciation(words[w], found)) continue;
    PredictEnglishPronunciation(words[w], predicted);
    ASSERT_EQ(predicted.size(), found.size());
    for (std::size_t i = 0; i < found.size(); ++i) right += found[i] == predicted[i];
    letters += found.size();
  }
  EXPECT_GT(letters, 70000u);
  EXPECT_GT(static_cast<double>(right) / static_cast<double>(letters), 0.9)
      << right << " of " << letters;
}

}  // namespace
}  // namespace tarnwick_helper
