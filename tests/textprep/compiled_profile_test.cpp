// A profile is compiled once and kept between calls: every change must still
// take effect at the next call, a change of the process's locale must give
// what a fresh compile would, and calls that only read may run at once.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tarnwick_helper.h"

namespace {

struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfilePtr = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

std::u16string Prepare(const tarnwick_helper_profile* profile, const std::u16string& text,
                       bool single = false) {
  const int size = tarnwick_helper_prepare(profile, text.c_str(), single, nullptr, 0);
  if (size <= 0) return u"<failed>";
  std::u16string out(static_cast<std::size_t>(size), u'\0');
  tarnwick_helper_prepare(profile, text.c_str(), single, out.data(), size);
  out.resize(static_cast<std::size_t>(size) - 1);
  return out;
}

// Restores the process's locale when a test ends.
class LocaleGuard {
 public:
  LocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)) {}
  ~LocaleGuard() { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST(CompiledProfile, EveryChangeTakesEffectAtTheNextCall) {
  ProfilePtr profile(tarnwick_helper_profile_create());
  tarnwick_helper_profile* p = profile.get();
  EXPECT_EQ(Prepare(p, u"кот и пёс"), u"кот и пёс");
  tarnwick_helper_profile_add_dictionary(p, u"кот", u"кошка");
  EXPECT_EQ(Prepare(p, u"кот и пёс"), u"кошка и пёс");
  tarnwick_helper_profile_add_dictionary(p, u"пёс", u"собака");
  EXPECT_EQ(Prepare(p, u"кот и пёс"), u"кошка и собака");
  tarnwick_helper_profile_add_preposition(p, u"и");
  EXPECT_EQ(Prepare(p, u"кот и пёс"), u"кошка и\uE000собака");
  tarnwick_helper_profile_set_options(p, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(Prepare(p, u"кот и пёс"), u"кот и\uE000пёс");
  tarnwick_helper_profile_add_unicode(p, u'№', u"номер", u"знак номера");
  EXPECT_EQ(Prepare(p, u"№"), u"знак номера");
  tarnwick_helper_profile_add_single_latin(p, u"x", u"икс");
  EXPECT_EQ(Prepare(p, u"x", true), u"икс");
  tarnwick_helper_profile_add_latin(p, u"y", u"й");
  EXPECT_EQ(Prepare(p, u"y", true), u"й");
  tarnwick_helper_profile_set_decimal_point(p, u",");
  EXPECT_EQ(Prepare(p, u"3,5"), u"3 запятая 5");
  tarnwick_helper_profile_add_postposition(p, u"же");
  EXPECT_EQ(Prepare(p, u"он же"), u"он\uE000же");
  tarnwick_helper_profile_set_options(p, 1, 0, 0, 1, 0, 0);
  tarnwick_helper_profile_add_text_symbol(p, u"%", u"процент");
  EXPECT_EQ(Prepare(p, u"5 %"), u"5 процент");
  tarnwick_helper_profile_clear(p);
  EXPECT_EQ(Prepare(p, u"кот и пёс №"), u"кот и пёс №");
}

// Greek capitals fold to small letters, and U+2003 counts as a space, only
// where the locale says so: C.UTF-8 does, "C" does not. A kept profile must
// give what compiling it afresh in the current locale gives.
TEST(CompiledProfile, ALocaleChangeGivesWhatAFreshCompileGives) {
  const LocaleGuard guard;
  ProfilePtr profile(tarnwick_helper_profile_create());
  tarnwick_helper::Profile reference;
  tarnwick_helper_profile_add_dictionary(profile.get(), u"Σ", u"сигма");
  reference.dictionary.push_back({u"Σ", u"сигма"});
  tarnwick_helper_profile_add_preposition(profile.get(), u"\u2003в");
  reference.prepositions.push_back(u"\u2003в");
  const std::u16string text = u"σ в доме";

  std::u16string in_utf8;
  std::u16string in_c;
  for (const char* locale : {"C.UTF-8", "C", "C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
    const std::u16string fresh = tarnwick_helper::PrepareBeforeRulex(text, reference, false);
    EXPECT_EQ(Prepare(profile.get(), text), fresh);
    (std::string(locale) == "C" ? in_c : in_utf8) = fresh;
  }
  EXPECT_EQ(in_utf8, u"сигма в\uE000доме");
  EXPECT_EQ(in_c, u"σ вэ доме");
}

// Many readers meet a profile that has just changed: each must get the
// result of the whole profile, whoever compiles it.
TEST(CompiledProfile, ReadersAtOnceAgree) {
  ProfilePtr profile(tarnwick_helper_profile_create());
  const std::u16string text = u"слово0 и слово7, слово42 и слово1999";
  constexpr int kThreads = 6;
  for (int round = 0; round < 8; ++round) {
    tarnwick_helper::Profile reference;
    tarnwick_helper_profile_clear(profile.get());
    for (int i = 0; i < 2000 + round; ++i) {
      const std::string digits = std::to_string(i);
      const std::u16string key = u"слово" + std::u16string(digits.begin(), digits.end());
      const std::u16string value = u"ключ" + std::u16string(1, u'а' + (i + round) % 32);
      tarnwick_helper_profile_add_dictionary(profile.get(), key.c_str(), value.c_str());
      reference.dictionary.push_back({key, value});
    }
    const std::u16string want = tarnwick_helper::PrepareBeforeRulex(text, reference, false);
    ASSERT_NE(want, text);
    std::vector<std::u16string> got(kThreads);
    std::vector<std::thread> readers;
    for (int t = 0; t < kThreads; ++t) {
      readers.emplace_back([&, t] { got[t] = Prepare(profile.get(), text); });
    }
    for (auto& reader : readers) reader.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], want) << "round " << round << ", " << t;
  }
}

}  // namespace
