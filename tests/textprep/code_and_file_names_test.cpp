/*
 * Checks three text stages that deal with names from code, addresses and files: cutting mixed-case
 * Latin names into words, writing names inside addresses with the profile's letter pairs, and
 * reading the dot and extension of a file name as words. Each test fills a Profile, builds a
 * WorkingProfile from it and compares the stage's output with a table of expected texts. The
 * stages are called directly, one at a time, so no result here depends on another stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/working_profile.h"
#include "stages/stages.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

struct ReadingCase {
  std::u16string in;
  std::u16string out;
};

TEST(SplitCodeNames, ANameInCodeIsCutIntoItsWords) {
  Profile p;
  p.words = {{u"YouTube", u"ютуб"}};
  p.read_english = true;
  const WorkingProfile w(p);
  const ReadingCase cases[] = {
      {u"getUserName()", u"get User Name()"},
      {u"XMLHttpRequest", u"XML Http Request"},
      {u"toString и PowerPoint", u"to String и Power Point"},
      {u"firstName, max_value", u"first Name, max_value"},
      {u"parseJSON2Text", u"parse JSON2Text"},
      // Read whole by the word list or the English dictionary.
      {u"YouTube, McDonald", u"YouTube, McDonald"},
      // No change of case inside, or not Latin.
      {u"Hello WORLD hello", u"Hello WORLD hello"},
      {u"ПриветМир", u"ПриветМир"},
      {u"getЁж", u"getЁж"},
  };
  // A failure prints the row's index, &c - cases, which works only while c is a reference into the
  // array.
  for (const auto& c : cases) EXPECT_EQ(SplitCodeNames(c.in, w), c.out) << int(&c - cases);
  // Without the English dictionary, its words are cut too.
  Profile plain = p;
  // McDonald is absent from p.words, so only the English dictionary kept it whole above; with that
  // off it is cut before the D.
  plain.read_english = false;
  EXPECT_EQ(SplitCodeNames(u"McDonald", WorkingProfile(plain)), u"Mc Donald");
}

TEST(TransliterateAddressWords, NamesOfAddressesKeepTheLatinPairs) {
  Profile p;
  p.read_english = true;
  p.words = {{u"mail", u"мейл"}};
  // Each letter of ivan, petrov and gosuslugi has a pair here. The keys are small letters but
  // serve GOSUSLUGI too, which comes out in small letters.
  p.latin = {{u"a", u"а"}, {u"e", u"е"}, {u"g", u"г"}, {u"i", u"и"}, {u"l", u"л"},
             {u"n", u"н"}, {u"o", u"о"}, {u"s", u"с"}, {u"u", u"у"}, {u"v", u"в"},
             {u"p", u"п"}, {u"t", u"т"}, {u"r", u"р"}, {u"h", u"х"}, {u"w", u"в"}};
  p.file_extensions = {{u"txt", u"тэ экс тэ"}};
  const WorkingProfile w(p);
  const ReadingCase cases[] = {
      {u"ivan.petrov@mail.ru", u"иван.петров@mail.ru"},
      {u"Зайдите на gosuslugi.ru, «gosuslugi.ru» или (gosuslugi.ru).",
       u"Зайдите на госуслуги.ru, «госуслуги.ru» или (госуслуги.ru)."},
      {u"https://www.gosuslugi.ru/help WWW.GOSUSLUGI.RU", u"https://www.госуслуги.ru/help "
       u"WWW.госуслуги.RU"},
      // A file, a path, a name without a top-level domain, Mr.Smith.
      {u"notes.txt, gosuslugi, Mr.Smith, a@b", u"notes.txt, gosuslugi, Mr.Smith, a@b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TransliterateAddressWords(c.in, w), c.out) << int(&c - cases);
  }
  // One unbroken run of 120000 units: a long chain of dotted names must come back unchanged, even
  // though "a" has a pair.
  std::u16string dots;
  for (int i = 0; i < 30000; ++i) dots += u"a.b.";
  EXPECT_EQ(TransliterateAddressWords(dots, w), dots);
}

TEST(ReadFileExtensions, TheDotBeforeAListedExtensionIsRead) {
  Profile p;
  // Both tar and gz are listed, so archive.tar.gz has two dots read. Keys match in either case, as
  // notes.TXT shows, and may hold a digit, as mp3 does.
  p.file_extensions = {{u"py", u"пай"}, {u"txt", u"тэ экс тэ"}, {u"tar", u"тар"},
                       {u"gz", u"джи зет"}, {u"mp3", u"эм пи три"}};
  const WorkingProfile w(p);
  const ReadingCase cases[] = {
      {u"script.py, notes.TXT.", u"script точка пай, notes точка тэ экс тэ."},
      {u"archive.tar.gz", u"archive точка тар точка джи зет"},
      {u"song.mp3 и файл_1.py", u"song точка эм пи три и файл_1 точка пай"},
      // Not an extension: unlisted, a word goes on, no name before the dot.
      {u"index.html, file.pyc, .py, a .py", u"index.html, file.pyc, .py, a .py"},
      {u"script.pyы", u"script.pyы"},
      {u"3.14", u"3.14"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFileExtensions(c.in, w), c.out) << int(&c - cases);
  std::u16string dots;
  for (int i = 0; i < 50000; ++i) dots += u"a.";
  EXPECT_EQ(ReadFileExtensions(dots, w), dots);
  // The extension begins with p, like the listed py, but runs on for 200000 letters, so nothing
  // matches and the dot stays.
  const std::u16string long_word = u"a." + std::u16string(200000, u'p');
  EXPECT_EQ(ReadFileExtensions(long_word, w), long_word);
}

}  // namespace
}  // namespace tarnwick_helper
