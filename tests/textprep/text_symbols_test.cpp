/*
 * Pins how ApplyTextSymbolReadings replaces single characters by the readings listed in a profile.
 * Each test builds a Profile, makes a WorkingProfile from it and passes that to the stage with a
 * text. The cases cover spacing around a reading, the signs left alone inside words, numbers and
 * web addresses, and the settings under which the text comes back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "profile/working_profile.h"
#include "stages/stages.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct SymbolCase {
  std::u16string in;
  std::u16string out;
};

Profile SymbolsProfile() {
  Profile p;
  p.read_text_symbols = true;
  // The list holds awkward entries on purpose: an empty reading for %, two entries for #, a padded
  // capital key and a key that is only a space.
  p.text_symbols = {
      {u"*", u"звезда"},  {u"+", u"плюс"}, {u"-", u"минус"},  {u".", u"точка"},
      {u",", u"запятая"}, {u"/", u"слэш"}, {u"@", u"собака"}, {u"%", u""},
      {u"#", u"решётка"}, {u"#", u"хеш"},  {u" A ", u"эй"},   {u" ", u"пробел"},
      {u"ж", u"жук"},
  };
  return p;
}

// A reading gets a space before it unless it starts the text or follows a space, and one after it
// in every case. So "x*y" gives "x звезда y", while "1 + 2" ends up with two spaces before the 2.
TEST(TextSymbolReadings, ReadsSymbolsSetOffBySpaces) {
  const Profile p = SymbolsProfile();
  const WorkingProfile w(p);
  const SymbolCase cases[] = {
      {u"", u""},
      {u"*", u"звезда "},
      {u"**", u"звезда звезда "},
      {u"x *", u"x звезда "},
      {u"x*y", u"x звезда y"},
      {u"x%y", u"x  y"},  // empty reading after a non-space
      {u"x %", u"x  "},   // ... and after a space
      {u"#", u"хеш "},    // the later entry wins
      {u"а+б", u"а+б"},   // stress mark inside a Russian word
      {u"2+2", u"2+2"},   // separator between numbers
      {u"x+y", u"x плюс y"},
      {u"+x", u"плюс x"},
      {u"б+", u"б плюс "},
      {u"1 + 2", u"1 плюс  2"},  // spaces are not folded here
      {u"x-y", u"x-y"},
      {u"а-б", u"а-б"},
      {u"1-2", u"1-2"},
      {u"1 - 2", u"1 - 2"},
      {u"-x", u"минус x"},
      {u"x- y", u"x минус  y"},
      {u"3.14", u"3.14"},
      {u"3,14", u"3,14"},
      {u"слово.", u"слово точка "},
      {u"x,y", u"x запятая y"},
      {u"1.2.3", u"1.2.3"},
      {u"http://site.ru/doc", u"http://site.ru/doc"},
      {u"www.site.ru/", u"www.site.ru слэш "},      // the closing slash is read
      {u"me@site.ru", u"me собака site точка ru"},  // not a web address
      {u"a", u"эй "},                               // key folded and trimmed
      {u"A", u"эй "},
      {u"x y", u"x y"},        // a whitespace key never applies
      {u"ножи", u"но жук и"},  // letters are read inside words too
      {u"ЖЖ", u"жук жук "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplyTextSymbolReadings(c.in, w), c.out) << "input size " << c.in.size();
  }
}

// Either condition is enough: a full list with the switch off, or the switch on with no entries.
TEST(TextSymbolReadings, DoesNothingWhenSwitchedOffOrEmpty) {
  Profile off = SymbolsProfile();
  off.read_text_symbols = false;
  Profile empty;
  empty.read_text_symbols = true;
  const WorkingProfile w_off(off);
  const WorkingProfile w_empty(empty);
  for (const std::u16string text : {u"", u"x*y", u"- + ."}) {
    EXPECT_EQ(ApplyTextSymbolReadings(text, w_off), text);
    EXPECT_EQ(ApplyTextSymbolReadings(text, w_empty), text);
  }
}

TEST(TextSymbolReadings, LongInputsGiveTheExpectedText) {
  const Profile p = SymbolsProfile();
  const WorkingProfile w(p);

  std::u16string mixed, mixed_read;
  for (int i = 0; i < 100000; ++i) {
    mixed += u"x*";
    // The space after one reading is followed by x, so the next star needs its own space before
    // it.
    mixed_read += u"x звезда ";
  }
  EXPECT_EQ(ApplyTextSymbolReadings(mixed, w), mixed_read);

  std::u16string stars(200000, u'*'), stars_read;
  // Here the space after one reading also separates the next, so no double spaces appear.
  for (int i = 0; i < 200000; ++i) stars_read += u"звезда ";
  EXPECT_EQ(ApplyTextSymbolReadings(stars, w), stars_read);

  std::u16string numbers = u"1";
  for (int i = 0; i < 100000; ++i) numbers += u"-1";
  // Each hyphen stands between digits and is kept, although the profile has a reading for it.
  EXPECT_EQ(ApplyTextSymbolReadings(numbers, w), numbers);

  std::u16string url = u"http://x";
  // The address ends in a letter, so it has no closing slash to be read.
  for (int i = 0; i < 100000; ++i) url += u"/d";
  EXPECT_EQ(ApplyTextSymbolReadings(url, w), url);
}

}  // namespace
}  // namespace tarnwick_helper
