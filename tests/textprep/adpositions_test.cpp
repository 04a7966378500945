/*
 * Checks how JoinAdpositions replaces the whitespace between a listed preposition or postposition
 * and its neighbouring word with a join mark, and when it must leave a gap alone. Each test fills
 * a Profile, builds a WorkingProfile from it and only then calls the function, comparing the whole
 * output text. The expected texts are put together with the same mark the library uses. One test
 * switches the locale of the whole process and has to put it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "profile/working_profile.h"
#include "stages/stages.h"
#include "tarnwick_helper.h"
#include "text/text_primitives.h"

namespace tarnwick_helper {
namespace {

constexpr char16_t kJ = kJoinMark;

// Calls nest from the left for chains: Joined(Joined(с, в), дом) puts one mark in each of the two
// gaps.
std::u16string Joined(std::u16string a, std::u16string b) { return a + kJ + b; }

struct JoinCase {
  std::u16string in;
  std::u16string out;
  bool prepositions_to_numbers;
  bool postpositions_to_numbers;
};

// The lists are kept tiny on purpose of contrast: "за" and "in" are real prepositions but not
// listed, so their gaps must survive.
Profile MakeProfile(bool prepositions_to_numbers, bool postpositions_to_numbers) {
  Profile p;
  p.prepositions = {u"в", u"с"};
  p.postpositions = {u"же"};
  p.join_prepositions_to_numbers = prepositions_to_numbers;
  p.join_postpositions_to_numbers = postpositions_to_numbers;
  return p;
}

// The two flags matter only where the neighbour is a number. A word can be joined on both sides,
// as "в" is in "с в дом", but a gap on the wrong side of a listed word stays: "5 в доме" keeps the
// space before "в", and "1 же 2" the one after "же". A comma, a hyphen, an opening quote or a
// combining accent next to the gap also prevents the join.
TEST(JoinAdpositions, ReplacesWhitespaceGapsNextToListedWords) {
  const JoinCase cases[] = {
      {u"", u"", false, false},
      {u"в доме", Joined(u"в", u"доме"), false, false},
      {u"В доме", Joined(u"В", u"доме"), false, false},
      {u"в   доме", Joined(u"в", u"доме"), false, false},
      {u"в \t\n доме", Joined(u"в", u"доме"), false, false},
      {u"в, доме", u"в, доме", false, false},
      {u"в-доме", u"в-доме", false, false},
      {u"в 5", u"в 5", false, false},
      {u"в 5", Joined(u"в", u"5"), true, false},
      {u"в дом", Joined(u"в", u"дом"), true, false},
      {u"5 же", u"5 же", false, false},
      {u"5 же", u"5 же", true, false},
      {u"5 же", Joined(u"5", u"же"), false, true},
      {u"дом же", Joined(u"дом", u"же"), false, false},
      {u"дом ЖЕ", Joined(u"дом", u"ЖЕ"), false, false},
      {u" в доме ", u" " + Joined(u"в", u"доме") + u" ", false, false},
      {u"дом в", u"дом в", false, false},
      {u"в", u"в", false, false},
      {u"в\u0301 доме", u"в\u0301 доме", false, false},
      {u"с в дом", Joined(Joined(u"с", u"в"), u"дом"), false, false},
      {u"дом же же", Joined(Joined(u"дом", u"же"), u"же"), false, false},
      {u"в 5 же", Joined(Joined(u"в", u"5"), u"же"), true, true},
      {u"1 же 2", Joined(u"1", u"же") + u" 2", false, true},
      {u"5 в доме", u"5 " + Joined(u"в", u"доме"), false, false},
      {u"вв доме", u"вв доме", false, false},
      {u"вдоме же", Joined(u"вдоме", u"же"), false, false},
      {Joined(u"в", u" доме"), Joined(u"в", u" доме"), false, false},  // mark is not a space
      {u"в \u00AB\u0434\u043E\u043C\u00BB", u"в \u00AB\u0434\u043E\u043C\u00BB", false, false},
      {u"за дом", u"за дом", false, false},
      {u"in the", u"in the", false, false},
  };
  for (const auto& c : cases) {
    const Profile p = MakeProfile(c.prepositions_to_numbers, c.postpositions_to_numbers);
    const WorkingProfile w(p);
    EXPECT_EQ(JoinAdpositions(c.in, w), c.out);
  }
}

TEST(JoinAdpositions, EmptyListsLeaveTextUnchangedWhateverTheOptions) {
  Profile p;
  p.join_prepositions_to_numbers = true;
  p.join_postpositions_to_numbers = true;
  const WorkingProfile w(p);
  EXPECT_EQ(JoinAdpositions(u"в доме 5 же", w), u"в доме 5 же");
}

TEST(JoinAdpositions, OneListAloneIsEnough) {
  Profile p;
  p.postpositions = {u"ли"};
  const WorkingProfile w(p);
  // "в" is not listed in this profile, so its gap stays although "ли" is joined.
  EXPECT_EQ(JoinAdpositions(u"в доме ли", w), u"в " + Joined(u"доме", u"ли"));
}

TEST(JoinAdpositions, EntriesAreMatchedAfterNormalisation) {
  Profile p;
  // Trimmed and folded entries match; an entry holding a hyphen or a space
  // can never equal a run of letters.
  p.prepositions = {u"  ИЗ ", u"из-за", u"во время", u"in"};
  const WorkingProfile w(p);
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"из дома", Joined(u"из", u"дома")},
      {u"Из дома", Joined(u"Из", u"дома")},
      {u"из-за дома", u"из-за дома"},
      {u"во время дождя", u"во время дождя"},
      {u"IN the box", Joined(u"IN", u"the") + u" box"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinAdpositions(c.in, w), c.out);
}

TEST(JoinAdpositions, GapsAreWhatTheLocaleCallsWhitespace) {
  const Profile p = MakeProfile(false, false);
  const WorkingProfile w(p);
  // Copied into a string because a later setlocale call may overwrite the text its returned
  // pointer refers to.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // If this locale is missing, setlocale changes nothing, so leaving the test here needs no
  // restoring.
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
  // The same working profile serves both calls and was built before either switch, so the
  // difference in results shows that whitespace is judged during the call.
  const std::u16string under_utf8 = JoinAdpositions(u"в\u3000доме", w);
  std::setlocale(LC_ALL, "C");
  const std::u16string under_c = JoinAdpositions(u"в\u3000доме", w);
  // Restored before the expectations, so the tests that follow do not run under the "C" locale.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(under_utf8, Joined(u"в", u"доме"));
  EXPECT_EQ(under_c, u"в\u3000доме");
}

TEST(JoinAdpositions, LongInputsGiveTheExpectedText) {
  const Profile p = MakeProfile(false, false);
  const WorkingProfile w(p);

  // 200,000 units: every gap sits between two prepositions.
  std::u16string many = u"в";
  std::u16string many_joined = u"в";
  // Each turn adds a space and a letter, and each one-space gap becomes one mark, so both texts
  // keep the same length.
  for (int i = 0; i < 99999; ++i) {
    many += u" в";
    many_joined += kJ;
    many_joined += u'в';
  }
  EXPECT_EQ(JoinAdpositions(many, w), many_joined);

  // One huge word, and one huge gap between a word and a postposition.
  const std::u16string word(200000, u'д');
  EXPECT_EQ(JoinAdpositions(word + u" же", w), Joined(word, u"же"));
  EXPECT_EQ(JoinAdpositions(u"дом" + std::u16string(200000, u' ') + u"же", w),
            Joined(u"дом", u"же"));
  const std::u16string commas(200000, u',');
  EXPECT_EQ(JoinAdpositions(u"в" + commas + u"дом", w), u"в" + commas + u"дом");
}

TEST(JoinAdpositions, LongListsGiveTheExpectedText) {
  Profile p;
  // Thousands of entries, none of which is "кот".
  for (int i = 0; i < 5000; ++i) {
    std::u16string entry = u"пред";
    // Digits are taken from the last to the first and turned into letters from "а" to "й": 123
    // gives "предгвб", and 0 adds nothing. The last letter added is never "а", so no two entries
    // are equal.
    for (int n = i; n > 0; n /= 10) entry += static_cast<char16_t>(u'а' + n % 10);
    p.prepositions.push_back(entry);
  }
  p.prepositions.push_back(u"под");
  const WorkingProfile w(p);
  std::u16string text;
  std::u16string expected;
  // Only the gap after "под" is joined; the one after "кот" stays, even though a preposition
  // follows it.
  for (int i = 0; i < 20000; ++i) {
    text += u"под кот ";
    expected += Joined(u"под", u"кот") + u" ";
  }
  EXPECT_EQ(JoinAdpositions(text, w), expected);
}

}  // namespace
}  // namespace tarnwick_helper
