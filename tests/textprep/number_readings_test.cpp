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

Profile WithCurrencies() {
  Profile p;
  p.currencies = {{u"$", u"доллар", u"доллара", u"долларов"},
                  {u"€", u"евро", u"евро", u"евро"},
                  {u"₽", u"рубль", u"рубля", u"рублей"},
                  {u"$", u"бакс", u"бакса", u"баксов"}};  // the first entry for a sign wins
  return p;
}

TEST(ReadCurrencySigns, TheSignIsReadAfterItsNumberInTheFormTheNumberAsks) {
  const ReadingCase cases[] = {
      {u"за $30", u"за 30 долларов"},
      {u"$1 и $21, $2, $4, $5, $11, $12, $14, $111, $102", u"1 доллар и 21 доллар, 2 доллара, "
       u"4 доллара, 5 долларов, 11 долларов, 12 долларов, 14 долларов, 111 долларов, 102 доллара"},
      {u"$0 и $10", u"0 долларов и 10 долларов"},
      {u"$ 7", u"7 долларов"},
      {u"100 ₽, 1 ₽, 3₽", u"100 рублей, 1 рубль, 3 рубля"},
      {u"5€ и €5", u"5 евро и 5 евро"},
      // A fraction asks for the form after 2; commas of an English amount
      // group thousands, a comma after the number is a decimal point.
      {u"$1.99 и 1,50 ₽", u"1.99 доллара и 1,50 рубля"},
      {u"$1,000,000 и $1 000", u"1000000 долларов и 1 000 долларов"},
      {u"$1,5", u"1,5 доллара"},
      // After a word of magnitude, the many form follows it.
      {u"$5 млн и 3 млрд ₽", u"5 млн долларов и 3 млрд рублей"},
      // Signs without a number, and unlisted signs, stay.
      {u"$ и ₽.", u"$ и ₽."},
      {u"£30", u"£30"},
      {u"A$5", u"A5 долларов"},
  };
  const WorkingProfile w(WithCurrencies());
  for (const auto& c : cases) EXPECT_EQ(ReadCurrencySigns(c.in, w), c.out) << int(&c - cases);
}

TEST(ReadCurrencySigns, LongTextsStayLinear) {
  const WorkingProfile w(WithCurrencies());
  std::u16string text;
  std::u16string read;
  for (int i = 0; i < 30000; ++i) {
    text += u"$5 ";
    read += u"5 долларов ";
  }
  EXPECT_EQ(ReadCurrencySigns(text, w), read);
  const std::u16string digits(300000, u'7');
  EXPECT_EQ(ReadCurrencySigns(digits, w), digits);
  const std::u16string groups = u"1" + [] {
    std::u16string g;
    for (int i = 0; i < 50000; ++i) g += u",000";
    return g;
  }();
  EXPECT_EQ(ReadCurrencySigns(u"$" + groups, w).size(), 1 + 3 * 50000 + 9);
}

TEST(ReadYearPrepositions, TheYearTakesTheCaseOfItsPreposition) {
  Profile p;
  p.year_prepositions = {{u"в", u"году"}, {u"с", u"года"}, {u"до", u"года"}, {u"к", u"году"}};
  const WorkingProfile w(p);
  const ReadingCase cases[] = {
      {u"в 2019 г. он", u"в 2019 году он"},
      {u"В 2019 г., с 2010 г. и до 1990г. к 2025 г", u"В 2019 году, с 2010 года и до 1990 года "
       u"к 2025 г"},
      // The dot that also ends the sentence stays.
      {u"Это было в 2019 г.", u"Это было в 2019 году."},
      {u"в 2019 г. Потом", u"в 2019 году. Потом"},
      // Not a year after a listed preposition: left to the dictionary.
      {u"12 мая 2019 г.", u"12 мая 2019 г."},
      {u"в 5 г. сахара", u"в 5 г. сахара"},
      {u"на 2019 г.", u"на 2019 г."},
      {u"в 12019 г.", u"в 12019 г."},
      {u"рев 2019 г.", u"рев 2019 г."},
      {u"в 2019 гг.", u"в 2019 гг."},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadYearPrepositions(c.in, w), c.out) << int(&c - cases);
}

TEST(ReadDottedNumbers, TwoDotsOrMoreAreReadAsPoints) {
  const ReadingCase cases[] = {
      {u"версия 4.2.1", u"версия 4 точка 2 точка 1"},
      {u"172.16.254.3:8080", u"172 точка 16 точка 254 точка 3:8080"},
      {u"v1.2.3.", u"v 1 точка 2 точка 3."},
      {u"v1.2 и x10, ви1.2.3", u"v1.2 и x10, ви 1 точка 2 точка 3"},
      {u"3.14 и 1.2", u"3.14 и 1.2"},  // one dot: the decimal point's
      {u"1..2.3", u"1..2.3"},
      {u"4.2.1-beta", u"4 точка 2 точка 1-beta"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDottedNumbers(c.in), c.out) << int(&c - cases);
}

}  // namespace
}  // namespace tarnwick_helper
