// The shipped default profile as every client gets it from the library:
// what it reads, and that finishing keeps what it reads (KOI8-R carries no
// accented Latin letter and few symbols, so an unread one is lost there).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "caller_buffer_checks.h"
#include "profile_contents.h"
#include "tarnwick_helper.h"

namespace tarnwick_helper {
namespace {

using caller_buffer_checks::Printable;

struct ProfileDeleter {
  void operator()(tarnwick_helper_profile* p) const { tarnwick_helper_profile_destroy(p); }
};
using ProfileHandle = std::unique_ptr<tarnwick_helper_profile, ProfileDeleter>;

ProfileHandle DefaultProfile() {
  ProfileHandle profile(tarnwick_helper_profile_create());
  EXPECT_EQ(tarnwick_helper_profile_load_default(profile.get()), 0);
  return profile;
}

template <typename Call>
std::u16string Fetch(Call call) {
  const int size = call(nullptr, 0);
  std::u16string out(static_cast<std::size_t>(size), u'\0');
  call(out.data(), size);
  out.resize(static_cast<std::size_t>(size) - 1);
  return out;
}

std::u16string Prepare(const tarnwick_helper_profile* profile, const std::u16string& text) {
  return Fetch([&](tarnwick_helper_char* out, int capacity) {
    return tarnwick_helper_prepare(profile, text.c_str(), 0, out, capacity);
  });
}

std::u16string Finish(const std::u16string& text) {
  return Fetch([&](tarnwick_helper_char* out, int capacity) {
    return tarnwick_helper_finish_after_rulex(text.c_str(), out, capacity);
  });
}

TEST(DefaultProfile, ReadsAccentedLatinLettersAndSymbols) {
  const ProfileHandle profile = DefaultProfile();
  struct Case {
    const char16_t* text;
    const char16_t* prepared;
  };
  constexpr Case kCases[] = {
      {u"Café", u"кафе"},
      {u"CAFÉ", u"кафе"},
      {u"Müller", u"мюллер"},
      {u"Straße", u"страссе"},
      {u"Señor", u"сеньор"},
      {u"Ça va", u"са ва"},
      {u"naïve", u"наиве"},
      {u"é", u"е"},
      {u"© 2024", u"копирайт 2024"},
      {u"5 × 3", u"5 умножить на 3"},
      {u"±1", u"плюс-минус 1"},
  };
  for (const Case& c : kCases) {
    const std::u16string prepared = Prepare(profile.get(), c.text);
    EXPECT_EQ(prepared, c.prepared) << Printable(std::u16string(c.text)) << " gave "
                                    << Printable(prepared);
    EXPECT_EQ(Finish(prepared), c.prepared) << Printable(std::u16string(c.text));
  }
}

// Every character the default reads, standing alone and inside a word,
// comes through finishing whole: its reading is in the KOI8-R repertoire.
// (A reading of two words may hold a join mark, which finishing writes as
// U+001F.)
TEST(DefaultProfile, FinishingKeepsEveryReading) {
  const ProfileHandle profile = DefaultProfile();
  std::u16string characters;
  const Profile contents = tarnwick_testing::Contents(profile.get());
  for (const UnicodeEntry& entry : contents.unicode) {
    characters.push_back(static_cast<char16_t>(entry.code));
  }
  for (const TextPair& pair : contents.text_symbols) characters += pair.key;
  ASSERT_GT(characters.size(), 40u);
  for (const char16_t c : characters) {
    std::vector<std::u16string> texts{std::u16string(1, c)};
    // A '+' between Russian letters is a stress mark, not a symbol.
    if (c != u'+') texts.push_back(u"да" + std::u16string(1, c) + u"да");
    for (const std::u16string& text : texts) {
      const std::u16string prepared = Prepare(profile.get(), text);
      EXPECT_EQ(prepared.find(c), std::u16string::npos)
          << Printable(text) << " is not read: " << Printable(prepared);
      std::u16string kept = prepared;
      std::replace(kept.begin(), kept.end(), char16_t{TARNWICK_HELPER_JOIN_MARK},
                   char16_t{TARNWICK_HELPER_FINISHED_JOIN_MARK});
      EXPECT_EQ(Finish(prepared), kept) << Printable(text) << " prepared as "
                                            << Printable(prepared) << " loses units in finishing";
    }
  }
}

}  // namespace
}  // namespace tarnwick_helper
