#include "profile/working_profile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "profile/letter_readings.h"
#include "sequential_replacement.h"
#include "tarnwick_helper.h"
#include "text_pairs.h"

namespace tarnwick_helper {
namespace {

using Words = std::vector<std::u16string>;
const Pairs kDefaults = {{u"б", u"бэ"}, {u"в", u"вэ"}, {u"к", u"ка"}, {u"с", u"эс"}};

TEST(WorkingProfile, NormalisesPositionListsOnly) {
  Profile p;
  p.prepositions = {u" В ", u"в", u"  ", u"\tВо  Время\n", u""};
  p.postpositions = {u"", u"ЖЕ\t", u"Ли", u"\n"};
  p.dictionary = {{u" Ключ ", u"Значение"}};
  const WorkingProfile w(p);
  EXPECT_EQ(w.prepositions, (Words{u"в", u"в", u"во  время"}));
  EXPECT_EQ(w.postpositions, (Words{u"же", u"ли"}));
  // The dictionary is compiled as it stands: its key keeps its spaces.
  EXPECT_EQ(w.dictionary.Apply(u"x ключ y"), u"xЗначениеy");
  EXPECT_EQ(w.dictionary.Apply(u"ключ"), u"ключ");
  // The caller's profile is only read.
  EXPECT_EQ(p.prepositions.size(), 5u);
  EXPECT_EQ(p.dictionary[0].key, u" Ключ ");
  EXPECT_TRUE(p.single_latin.empty());
}

TEST(WorkingProfile, AddsTheDefaultLetterReadingsWhereMissing) {
  const struct {
    Pairs single_latin;
    Pairs expected;
  } cases[] = {
      {{}, kDefaults},
      {{{u"x", u"икс"}},
       {{u"x", u"икс"}, {u"б", u"бэ"}, {u"в", u"вэ"}, {u"к", u"ка"}, {u"с", u"эс"}}},
      // A capital key counts as the same letter: its reading is kept.
      {{{u"В", u"X"}}, {{u"В", u"X"}, {u"б", u"бэ"}, {u"к", u"ка"}, {u"с", u"эс"}}},
      // The comparison does not trim, so a padded key does not count.
      {{{u" в", u"X"}},
       {{u" в", u"X"}, {u"б", u"бэ"}, {u"в", u"вэ"}, {u"к", u"ка"}, {u"с", u"эс"}}},
      {{{u"С", u""}, {u"к", u"кей"}}, {{u"С", u""}, {u"к", u"кей"}, {u"б", u"бэ"}, {u"в", u"вэ"}}},
  };
  for (const auto& c : cases) {
    Profile p;
    p.single_latin = c.single_latin;
    const WorkingProfile w(p);
    ExpectPairs(w.single_latin, c.expected);
  }
}

TEST(WorkingProfile, LetterMapFollowsListOrderAndTrimming) {
  const struct {
    Pairs single_latin;
    char16_t letter;
    std::u16string reading;
  } cases[] = {
      {{{u"В", u"X"}}, u'в', u"X"},
      {{{u" в", u"X"}}, u'в', u"вэ"},  // the appended default comes later and wins
      {{{u"в", u"1"}, {u"В", u"2"}}, u'в', u"2"},
      {{}, u'с', u"эс"},
  };
  for (const auto& c : cases) {
    Profile p;
    p.single_latin = c.single_latin;
    const WorkingProfile w(p);
    const ReadingMap map = BuildReadingMap(w.single_latin);
    EXPECT_EQ(FindCharReading(map, c.letter), std::optional<std::u16string_view>(c.reading));
  }
}

class LocaleScope {
 public:
  LocaleScope() : saved_(std::setlocale(LC_ALL, nullptr)) {}
  ~LocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

// Greek and accented capitals and the Kelvin sign fold only in a Unicode
// locale; the Kelvin sign then folds to a plain k. Turkish and Greek locales
// take part where the system has them. A profile compiled in one locale is
// current in another only where its keys fold alike, and then its dictionary
// gives what folding in that locale gives.
TEST(WorkingProfile, CurrentOnlyWhileTheLocaleFoldsItsTextsAlike) {
  const LocaleScope restore;
  std::vector<std::string> locales;
  for (const char* name : {"C", "C.UTF-8", "tr_TR.UTF-8", "el_GR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) locales.push_back(name);
  }
  ASSERT_GE(locales.size(), 2u) << "needs the C and C.UTF-8 locales";
  Profile p;
  p.dictionary = {{u"ΣΩ", u"sigma-omega"}, {u"É", u"e"}, {u"\u212A", u"kelvin"},
                  {u"\u0130", u"i-dot"},   {u"σ", u"s"}, {u"ς", u"final-s"}};
  const std::u16string text = u"σω ΣΩ é É k K \u212A σ Σ ς i I \u0130 \u0131";
  for (const std::string& compiled_in : locales) {
    ASSERT_NE(std::setlocale(LC_ALL, compiled_in.c_str()), nullptr);
    const WorkingProfile w(p);
    for (const std::string& applied_in : locales) {
      SCOPED_TRACE(compiled_in + " then " + applied_in);
      ASSERT_NE(std::setlocale(LC_ALL, applied_in.c_str()), nullptr);
      const std::u16string reference = sequential::ReplaceInTurn(text, p.dictionary);
      if (w.Current()) {
        EXPECT_TRUE(w.dictionary.Apply(text) == reference);
      }
      EXPECT_TRUE(WorkingProfile(p).dictionary.Apply(text) == reference);
    }
  }
  // The two locales really differ here, or the test would prove nothing.
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  const WorkingProfile compiled_in_c(p);
  const std::u16string in_c = sequential::ReplaceInTurn(text, p.dictionary);
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  EXPECT_FALSE(compiled_in_c.Current());
  EXPECT_NE(in_c, sequential::ReplaceInTurn(text, p.dictionary));
  EXPECT_TRUE(WorkingProfile(p).Current());
}

}  // namespace
}  // namespace tarnwick_helper
