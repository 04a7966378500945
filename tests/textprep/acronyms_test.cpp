#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "profile/working_profile.h"
#include "stages/stages.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct AcronymCase {
  std::u16string in;
  std::u16string out;
};

const std::vector<TextPair> kLetterNames = {
    {u"a", u"эй"}, {u"b", u"би"}, {u"d", u"ди"}, {u"f", u"эф"}, {u"m", u"эм"}, {u"n", u"эн"},
    {u"p", u"пи"}, {u"s", u"эс"}, {u"u", u"ю"},  {u"w", u"дабл ю"}, {u"c", u""}};

std::u16string Spell(const std::u16string& text, bool option,
                     const std::vector<AcronymRule>& list = {},
                     std::uint32_t spell_consonant_words = 1) {
  Profile p;
  p.spell_acronyms = option;
  p.acronyms = list;
  p.single_latin = kLetterNames;
  p.spell_consonant_words = spell_consonant_words;
  const WorkingProfile w(p);
  return SpellAcronyms(text, w);
}

TEST(SpellAcronyms, TheGuideSpellsWhatCannotBeReadAsAWord) {
  const AcronymCase cases[] = {
      {u"", u""},
      {u"USB, PDF и AMD.", u"ю эс би, пи ди эф и эй эм ди."},
      {u"NASA НАТО ОПЕК", u"NASA НАТО ОПЕК"},  // consonants and vowels alternate
      {u"ООН", u"о о эн"},                     // two vowels side by side
      {u"США", u"эс ша а"},                    // two consonants side by side
      {u"МГУ", u"эм гэ у"},
      {u"ОН ДА", u"о эн дэ а"},                // two letters
      {u"ЁЖИК", u"ЁЖИК"},
      {u"ЮАР", u"ю а эр"},
      {u"ЗИЛЫ", u"ЗИЛЫ"},
      {u"МЫЙЬ", u"эм ы и краткое мягкий знак"},
      {u"ВЫЪЕЗД", u"ВЫЪЕЗД"},                  // longer than five: read
      {u"UNESCO", u"UNESCO"},
      {u"Usb usb", u"Usb usb"},                // not all capitals
      {u"USBФ", u"USBФ"},                      // two scripts
      {u"MP3 3D", u"MP3 3D"},                  // a digit in the word
      {u"A", u"A"},                            // one letter is not an acronym
      {u"WWW", u"дабл ю дабл ю дабл ю"},       // a name of two words stays apart
      {u"ABC", u"эй би"},                      // an empty name writes nothing
      {u"XZ", u"X Z"},                         // letters without a name stay
      {u"в\uE000США", u"в\uE000эс ша а"},
      {u"(ПК)-шный", u"(ПК)-шный"},           // consonants only: left to the next step
  };
  for (const auto& c : cases) EXPECT_EQ(Spell(c.in, true), c.out) << int(&c - cases);
}

// In a run of words without a small letter that holds a capital word longer
// than five letters the text is written in capitals: the guide leaves its
// short words alone, the list does not.
TEST(SpellAcronyms, TextInCapitalsKeepsItsShortWords) {
  const AcronymCase cases[] = {
      {u"ВНИМАНИЕ ВСЕМ!", u"ВНИМАНИЕ ВСЕМ!"},
      {u"ОН ПРИШЁЛ", u"ОН ПРИШЁЛ"},
      {u"СРОЧНО: США и ООН", u"СРОЧНО: США и о о эн"},
      {u"USB ВНИМАНИЕ", u"USB ВНИМАНИЕ"},
      {u"USB Внимание ООН", u"ю эс би Внимание о о эн"},
      {u"ООН ОБЪЯВИЛА", u"ООН ОБЪЯВИЛА"},
      // The whole run, not only the neighbours; digits do not end it.
      {u"СДАТЬ ОТЧЁТ В СРОК! ВНИМАНИЕ", u"СДАТЬ ОТЧЁТ В СРОК! ВНИМАНИЕ"},
      {u"ОТЧЁТ 2024 ГОДА, ВНИМАНИЕ", u"ОТЧЁТ 2024 ГОДА, ВНИМАНИЕ"},
      // A word with a small letter ends it.
      {u"ОТЧЁТ сдан. ВНИМАНИЕ ВСЕМ", u"о тэ че ё тэ сдан. ВНИМАНИЕ ВСЕМ"},
      {u"ВНИМАНИЕ ВСЕМ: Отчёт ГТО", u"ВНИМАНИЕ ВСЕМ: Отчёт гэ тэ о"},
  };
  for (const auto& c : cases) EXPECT_EQ(Spell(c.in, true), c.out) << int(&c - cases);
  EXPECT_EQ(Spell(u"ООН ОБЪЯВИЛА", true, {{u"ООН", true}}), u"о о эн ОБЪЯВИЛА");
}

TEST(SpellAcronyms, ConsonantWordsAreSpelledHereWhenTheirStepIsOff) {
  EXPECT_EQ(Spell(u"ФСБ", true, {}, 0), u"эф эс бэ");
  EXPECT_EQ(Spell(u"ФСБ", true, {}, 1), u"ФСБ");
  EXPECT_EQ(Spell(u"PDF", true, {}, 1), u"пи ди эф");  // Latin words always here
}

TEST(SpellAcronyms, TheListOverridesBothWays) {
  const std::vector<AcronymRule> list = {{u"NASA", true},  {u"ООН", false}, {u"ФСБ", true},
                                         {u"ЮНЕСКО", true}, {u"NASA", false}};
  EXPECT_EQ(Spell(u"NASA ООН ФСБ ЮНЕСКО Nasa", true, list),
            u"эн эй эс эй ООН эф эс бэ ю эн е эс ка о Nasa");
  // With the option off only listed words are spelled.
  EXPECT_EQ(Spell(u"NASA USB ООН", false, list), u"эн эй эс эй USB ООН");
  EXPECT_EQ(Spell(u"NASA USB", false), u"NASA USB");
}

TEST(SpellAcronyms, LongInputsGiveTheExpectedText) {
  std::u16string text;
  std::u16string spelled;
  for (int i = 0; i < 50000; ++i) {
    text += u"USB НАТО ";
    spelled += u"ю эс би НАТО ";
  }
  EXPECT_EQ(Spell(text, true, {{u"ООН", true}}), spelled);
  const std::u16string capitals(500000, u'U');
  EXPECT_EQ(Spell(capitals, true, {{u"ООН", true}}), capitals);
  // A long run in capitals whose one long word comes last.
  std::u16string shouted;
  for (int i = 0; i < 50000; ++i) shouted += u"ОТЧЁТ ";
  shouted += u"ВНИМАНИЕ";
  EXPECT_EQ(Spell(shouted, true), shouted);
  // Long gaps between the words.
  std::u16string gaps;
  std::u16string gaps_spelled;
  for (int i = 0; i < 20000; ++i) {
    gaps += u"USB" + std::u16string(20, u' ');
    gaps_spelled += u"ю эс би" + std::u16string(20, u' ');
  }
  EXPECT_EQ(Spell(gaps, true), gaps_spelled);
}

}  // namespace
}  // namespace tarnwick_helper
